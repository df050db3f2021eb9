/*
 * Moves the sprite orders below this node by one common shift, which keeps their order among
 * themselves. Awake measures the lowest and highest order; each setter then compares the new value
 * with the applied one, lets a Change...AndGetDelta method update the bookkeeping and return the
 * shift, and hands it to ShiftSprites. The _current... members hold what is applied, while the
 * members without that prefix hold what the getters report.
 */
#include "game_core/display/SpriteOrderAndLayerController.h"

#include <algorithm>
#include <climits>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game_core/common/Extensions.h"

namespace {

// Visits the sprites of every node below `node`, depth first.
template <class Visit>
void ForEachSpriteBelow(const eng::Transform& node, const Visit& visit) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        eng::Transform* child = node.GetChild(i);
        if (auto* sprite = child->gameObject().GetComponent<eng::SpriteRenderer>()) visit(*child, *sprite);
        // Goes on below every child, so an ignored node loses only its own sprite, not those of
        // its descendants.
        ForEachSpriteBelow(*child, visit);
    }
}

}  // namespace

void SpriteOrderAndLayerController::Awake() {
    RefreshDelta();
    // The orders found in the scene count as already belonging to band _layer, so loading shifts
    // nothing.
    _currentLayer = _layer;
}

void SpriteOrderAndLayerController::RefreshDelta() {
    int min = 0;
    int max = 0;
    _deltaOrders = GetTransformOrdersRange(transform(), min, max);
    _currentMinSpriteOrder = _minSpriteOrder = min;
    _currentMaxSpriteOrder = _maxSpriteOrder = max;
}

bool SpriteOrderAndLayerController::IsIgnored(const eng::Transform* node) const {
    return std::any_of(_ignoredParts.begin(), _ignoredParts.end(),
                       [node](const eng::Ref<eng::Transform>& part) { return part.Get() == node; });
}

int SpriteOrderAndLayerController::GetTransformOrdersRange(const eng::Transform& node, int& min,
                                                           int& max) const {
    // Starting from reversed limits lets the first sprite set both; min stays above max only if no
    // sprite was counted.
    min = INT_MAX;
    max = INT_MIN;
    ForEachSpriteBelow(node, [&](const eng::Transform& owner, eng::SpriteRenderer& sprite) {
        if (IsIgnored(&owner)) return;
        min = std::min(min, sprite.SortingOrder());
        max = std::max(max, sprite.SortingOrder());
    });
    if (min > max) min = max = 0;
    return max - min;
}

void SpriteOrderAndLayerController::ChangeEditorLayerRecoursevly(eng::Transform& node, int newEditorLayer) {
    ForEachSpriteBelow(node, [&](const eng::Transform& owner, eng::SpriteRenderer& sprite) {
        if (!IsIgnored(&owner)) sprite.SetSortingLayerId(newEditorLayer);
    });
    _currentEditorLayer = newEditorLayer;
}

int SpriteOrderAndLayerController::ChangeLayerAndGetDelta(int newLayer) {
    // With orders 10 to 14 the band width is 4, so going from layer 0 to layer 2 shifts by 8 and
    // gives 18 to 22. Going down gives a negative shift.
    const int shift = _deltaOrders * (newLayer - _currentLayer);
    _currentMinSpriteOrder += shift;
    _currentMaxSpriteOrder += shift;
    _currentLayer = newLayer;
    _maxSpriteOrder = _currentMaxSpriteOrder;
    _minSpriteOrder = _currentMinSpriteOrder;
    return shift;
}

int SpriteOrderAndLayerController::ChangeMinOrderAndGetDelta(int newMinOrder) {
    // Moving the minimum from 10 to 25 shifts by 15, so a maximum of 14 becomes 29. The band index
    // stays as it is.
    const int shift = newMinOrder - _currentMinSpriteOrder;
    _currentMinSpriteOrder = newMinOrder;
    _currentMaxSpriteOrder += shift;
    _maxSpriteOrder = _currentMaxSpriteOrder;
    return shift;
}

int SpriteOrderAndLayerController::ChangeMaxOrderAndGetDelta(int newMaxOrder) {
    // Mirrors the minimum: a maximum going from 14 to 20 shifts by 6 and takes the minimum from 10
    // to 16.
    const int shift = newMaxOrder - _currentMaxSpriteOrder;
    _currentMaxSpriteOrder = newMaxOrder;
    _currentMinSpriteOrder += shift;
    _minSpriteOrder = _currentMinSpriteOrder;
    return shift;
}

void SpriteOrderAndLayerController::ShiftSprites(int shift) {
    // Refilled for each shift, because the ignored parts can be replaced and their nodes can
    // disappear between two calls.
    ignoreScratch_.clear();
    for (const auto& part : _ignoredParts)
        if (eng::Transform* t = part.Get()) ignoreScratch_.push_back(t);
    Extensions::Extensions::ChangeOrderRecursively(transform(), shift, ignoreScratch_);
}

void SpriteOrderAndLayerController::layer(int value) {
    _layer = value;
    if (value == _currentLayer) return;
    // The bookkeeping and the sprites must move together; a caller who uses ChangeLayerAndGetDelta
    // directly has to apply the returned shift itself.
    ShiftSprites(ChangeLayerAndGetDelta(value));
}

void SpriteOrderAndLayerController::minSpriteOrder(int value) {
    _minSpriteOrder = value;
    if (value == _currentMinSpriteOrder) return;
    ShiftSprites(ChangeMinOrderAndGetDelta(value));
}

void SpriteOrderAndLayerController::maxSpriteOrder(int value) {
    _maxSpriteOrder = value;
    if (value == _currentMaxSpriteOrder) return;
    ShiftSprites(ChangeMaxOrderAndGetDelta(value));
}

void SpriteOrderAndLayerController::editorLayer(int value) {
    _editorLayer = value;
    // Setting the applied id again avoids another walk through the tree.
    if (value == _currentEditorLayer) return;
    ChangeEditorLayerRecoursevly(transform(), value);
}
