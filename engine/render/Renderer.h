#pragma once
// The base of everything drawn in the world: a sorting layer and an order in layer, a material, world
// bounds. "The first renderer of any kind" on an object is GetComponent<Renderer>().
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

class Camera;

// Float properties by name and a main texture, read by the backend ("_Alpha" on a wipe cover).
class Material {
public:
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string_view name, float value);
    bool HasProperty(std::string_view name) const;
    // "_Alpha", kept beside the list so that drawing reads it without a lookup by name (1 when unset).
    float Alpha() const { return alpha_; }
    std::shared_ptr<Texture2D> mainTexture;  // shared, may be none
    // Stretched over the drawn rectangle (its pixel (0, 0) at the bottom-left corner, flips aside),
    // its alpha acting on the drawn alpha as `maskMode` says. Shared, may be none.
    std::shared_ptr<Texture2D> maskTexture;
    MaskMode maskMode = MaskMode::Wipe;

private:
    std::vector<std::pair<std::string, float>> floats_;
    float alpha_ = 1;
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Scene data fields.
    std::string sortingLayer = "Default";  // by name; an unknown name draws on the Default layer
    int sortingOrder = 0;                  // order in layer: larger is drawn later (on top)
    // A camera whose target texture is this renderer's mask while the material has none of its own
    // (scene data: a cover showing what a mask camera's post-render hook paints). Held as a handle.
    Ref<Camera> maskCamera;
    // The mask in use: the material's, else the mask camera's target; none for no mask.
    const std::shared_ptr<Texture2D>& MaskTexture() const {
        return material_.maskTexture || maskCamera.IsNone() ? material_.maskTexture : CameraMaskTexture();
    }

    int SortingLayerId() const {
        // Asked for every item of every frame: the layer is looked up again only when the name changed.
        return layerId_ >= 0 && SameLayerName() ? layerId_ : RefreshSortingLayer();
    }
    void SetSortingLayerId(int id);
    // The layer's own name (an unknown name set earlier reads "Default").
    const std::string& SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int SortingLayerRank() const;
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    // World-space box of what is drawn; a zero box at the object's position when nothing is drawn.
    virtual Bounds GetBounds() const;
    // Adds this frame's items (only called while active and enabled). Sorting keys and the distance
    // are filled in by the render module afterwards.
    virtual void Collect(DrawList& list) const = 0;
    // Is drawn this frame: active, enabled, not being destroyed.
    bool IsDrawn() const { return IsAlive() && IsActiveAndEnabled() && gameObject().IsAlive(); }

    // Every renderer in existence (engine internal: the render module walks it), and a number that
    // changes whenever one is made or destroyed.
    static const std::vector<Renderer*>& AllInstances();
    static std::uint64_t InstancesVersion();

protected:
    // A SpriteRenderer (final): the render module collects it without the virtual call.
    bool spriteKind_ = false;
    // A new item for this renderer with its object, keys and material alpha set. It may be the item
    // this renderer filled last frame, as Collect left it: Collect must set the same fields every
    // frame (a field it sets only sometimes would keep last frame's value).
    // In line: every drawn renderer calls it every frame.
    [[gnu::always_inline]] DrawItem& AddItem(DrawList& list, DrawKind kind) const {
        const auto [at, kept] = list.NextItemOf(this, kind);
        DrawItem& item = *at;
        const float z = gameObject().transform().Position().z;
        const float distance = z - list.viewZ;
        const int layerId = SortingLayerId();
        if (kept) {
            // Its place in the draw order holds while its keys do (the render module then skips the
            // check that the list is still sorted).
            if (item.distance != distance || item.sortingLayerRank != layerRank_ || item.sortingOrder != sortingOrder)
                list.keysChanged = true;
        } else {
            list.keysChanged = true;
            // What never changes for a renderer's item: a kept item holds it from last frame.
            if (kind != DrawKind::Sprite && item.sprite) item.sprite.reset();  // from another renderer's item
            item.kind = kind;
            item.object = gameObject().GetHandle();
            item.renderer = GetHandle();
            item.creationOrder = CreationOrder();
        }
        item.z = z;
        item.distance = distance;
        item.sortingLayerId = layerId;
        item.sortingLayerRank = layerRank_;
        item.sortingOrder = sortingOrder;
        item.materialAlpha = material_.Alpha();
        // Compared first: a refilled item usually holds this mask already, and then costs no counting.
        if (const auto& mask = MaskTexture(); item.mask != mask) item.mask = mask;
        item.maskMode = material_.maskMode;
        return item;
    }

private:
    int RefreshSortingLayer() const;
    // The name `sortingLayer` held when the layer was looked up: compared as its first 16 bytes in two
    // words, zero past its end (a name that short: every layer's), else as a whole string. A string
    // of capacity 15 or more holds at least 16 bytes from its data, so the read stays inside it.
    struct ShortText {
        std::uint64_t word[2] = {0, 0};
    };
    static ShortText Words(const std::string& text) {
        static constexpr auto masks = [] {
            std::array<ShortText, 16> m{};
            for (std::size_t n = 0; n < m.size(); ++n) {
                std::array<unsigned char, 16> bytes{};
                for (std::size_t i = 0; i < n; ++i) bytes[i] = 0xff;
                const auto w = std::bit_cast<std::array<std::uint64_t, 2>>(bytes);
                m[n].word[0] = w[0];
                m[n].word[1] = w[1];
            }
            return m;
        }();
        ShortText t;
        std::memcpy(t.word, text.data(), sizeof t.word);
        const ShortText& mask = masks[text.size()];
        t.word[0] &= mask.word[0];
        t.word[1] &= mask.word[1];
        return t;
    }
    // The same words read safely (the name as it is looked up).
    static ShortText CopyWords(const std::string& text) {
        std::array<unsigned char, 16> bytes{};
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
        ShortText t;
        std::memcpy(t.word, bytes.data(), sizeof t.word);
        return t;
    }
    bool SameLayerName() const {
        if (sortingLayer.size() != layerName_.size()) return false;
        if (sortingLayer.size() >= 16 || sortingLayer.capacity() < 15) return sortingLayer == layerName_;
        const ShortText now = Words(sortingLayer);
        return now.word[0] == layerWords_.word[0] && now.word[1] == layerWords_.word[1];
    }
    const std::shared_ptr<Texture2D>& CameraMaskTexture() const;
    friend class RenderModule;
    Material material_;
    // The sorting layer of `sortingLayer`, looked up again only when the name changed.
    mutable std::string layerName_;
    mutable ShortText layerWords_;  // of layerName_ when it is shorter than 16 bytes
    mutable int layerId_ = -1;
    mutable int layerRank_ = 1;
    mutable std::uint64_t orderMark_ = 0;  // the render module's, while it orders its walk
};

}  // namespace eng
