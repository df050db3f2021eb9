#pragma once
// Keeps a character built of many sprites drawn as one piece: its sprites keep their orders relative to
// each other while the whole set moves in bands as wide as its own order range (so characters in
// different bands never interleave), and all of them change sorting layer together.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class SpriteOrderAndLayerController : public eng::Component {
public:
    // Scene data fields.
    std::vector<eng::Ref<eng::Transform>> _ignoredParts;  // nodes whose own sprites are not controlled
    int _minSpriteOrder = 0;
    int _maxSpriteOrder = 0;
    int _layer = 0;        // band index
    int _editorLayer = 0;  // sorting layer id

    // Setting a value different from the one applied applies it at once.
    int layer() const { return _layer; }
    void layer(int value);
    int minSpriteOrder() const { return _minSpriteOrder; }
    void minSpriteOrder(int value);
    int maxSpriteOrder() const { return _maxSpriteOrder; }
    void maxSpriteOrder(int value);
    int editorLayer() const { return _editorLayer; }
    void editorLayer(int value);
    const std::vector<eng::Ref<eng::Transform>>& ignoredParts() const { return _ignoredParts; }
    void ignoredParts(std::vector<eng::Ref<eng::Transform>> parts) { _ignoredParts = std::move(parts); }
    int deltaOrders() const { return _deltaOrders; }
    void deltaOrders(int value) { _deltaOrders = value; }

    // Measures the controlled sprites again and takes their range as the band width.
    void RefreshDelta();
    // The order range of the sprites below `node` (not its own), leaving out those whose node is
    // ignored; both 0 when there is none. Returns max - min.
    int GetTransformOrdersRange(const eng::Transform& node, int& min, int& max) const;
    // The sprites below `node` (not its own) except those of ignored nodes get the layer id.
    void ChangeEditorLayerRecoursevly(eng::Transform& node, int newEditorLayer);
    // Bookkeeping of a band, minimum or maximum change; return the order shift without moving a sprite.
    int ChangeLayerAndGetDelta(int newLayer);
    int ChangeMinOrderAndGetDelta(int newMinOrder);
    int ChangeMaxOrderAndGetDelta(int newMaxOrder);
    void LoadCurrentLayer() { _currentLayer = _layer; }

    void Awake() override;

private:
    bool IsIgnored(const eng::Transform* node) const;
    void ShiftSprites(int shift);

    int _currentMinSpriteOrder = 0;
    int _currentMaxSpriteOrder = 0;
    int _currentLayer = 0;
    int _currentEditorLayer = 0;
    int _deltaOrders = 0;
    std::vector<eng::Transform*> ignoreScratch_;  // reused, so a band change allocates nothing
};
