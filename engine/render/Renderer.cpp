/*
 * Keeps material floats in a name-value list, tracks every live renderer, and refreshes the cached
 * sorting layer. The layer's name is what counts: the setters write only that, and the next
 * SortingLayerId call sees the change and looks up id and rank again.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/detail/Instances.h"
#include "engine/scene/GameObject.h"

namespace eng {

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [k, v] : floats_)
        if (k == name) return v;
    return fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    // AddItem reads alpha_ through Alpha() without searching the list, so both copies change
    // together. While unset, Alpha() gives 1 but GetFloat gives the caller's fallback.
    if (name == "_Alpha") alpha_ = value;
    for (auto& [k, v] : floats_)
        if (k == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

bool Material::HasProperty(std::string_view name) const {
    for (const auto& [k, v] : floats_)
        if (k == name) return true;
    return false;
}

Renderer::Renderer() {
    // This changes InstancesVersion too, which makes BuildDrawList drop its remembered walk of raw
    // renderer pointers.
    detail::Instances<Renderer>::Add(this);
}
Renderer::~Renderer() {
    detail::Instances<Renderer>::Remove(this);
}

const std::vector<Renderer*>& Renderer::AllInstances() {
    return detail::Instances<Renderer>::All();
}
std::uint64_t Renderer::InstancesVersion() {
    return detail::Instances<Renderer>::Version();
}

int Renderer::RefreshSortingLayer() const {
    layerName_ = sortingLayer;
    layerWords_ = CopyWords(layerName_);
    layerId_ = SortingLayer::NameToId(sortingLayer);
    layerRank_ = SortingLayer::GetLayerValueFromId(layerId_);
    return layerId_;
}
void Renderer::SetSortingLayerId(int id) {
    sortingLayer = SortingLayer::IdToName(id);
}
const std::string& Renderer::SortingLayerName() const {
    return SortingLayer::IdToName(SortingLayerId());
}
void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayer = SortingLayer::IdToName(SortingLayer::NameToId(name));
}
int Renderer::SortingLayerRank() const {
    // Called for its side effect: it brings layerRank_ up to date with the name.
    SortingLayerId();
    return layerRank_;
}

const std::shared_ptr<Texture2D>& Renderer::CameraMaskTexture() const {
    // The result is a reference, so "no mask" needs an object that outlives the call.
    static const std::shared_ptr<Texture2D> none;
    const Camera* camera = maskCamera.Get();
    return camera ? camera->targetTexture : none;
}

Bounds Renderer::GetBounds() const {
    return {gameObject().transform().Position(), {}};
}


}  // namespace eng
