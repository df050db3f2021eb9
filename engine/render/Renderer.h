#pragma once
// The base of everything drawn in the world: a sorting layer and an order in layer, a material, world
// bounds. "The first renderer of any kind" on an object is GetComponent<Renderer>().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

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
        return layerId_ >= 0 && sortingLayer == layerName_ ? layerId_ : RefreshSortingLayer();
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
    bool IsDrawn() const;

    // Every renderer in existence (engine internal: the render module walks it), and a number that
    // changes whenever one is made or destroyed.
    static const std::vector<Renderer*>& AllInstances();
    static std::uint64_t InstancesVersion();

protected:
    // A new item for this renderer with its object, keys and material alpha set. It may be the item
    // this renderer filled last frame, as Collect left it: Collect must set the same fields every
    // frame (a field it sets only sometimes would keep last frame's value).
    DrawItem& AddItem(DrawList& list, DrawKind kind) const;

private:
    int RefreshSortingLayer() const;
    const std::shared_ptr<Texture2D>& CameraMaskTexture() const;
    friend class RenderModule;
    Material material_;
    // The sorting layer of `sortingLayer`, looked up again only when the name changed.
    mutable std::string layerName_;
    mutable int layerId_ = -1;
    mutable int layerRank_ = 1;
    mutable std::uint64_t orderMark_ = 0;  // the render module's, while it orders its walk
};

}  // namespace eng
