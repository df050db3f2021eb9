#include "engine/render/SortingLayers.h"

#include <array>

namespace eng {
namespace {

struct LayerDef {
    int id;
    std::string name;
};

// Back to front. Background is scenery, characters stand on default props, "Closest" brings a
// character to the front, the canvas layer holds panels above all scene content, and the foreground
// holds the end pop-up and its coins above everything.
const std::array<LayerDef, 6>& Layers() {
    static const std::array<LayerDef, 6> layers{{{SortingLayer::kBackground, "Background"},
                                                 {SortingLayer::kDefault, "Default"},
                                                 {SortingLayer::kCharacters, "Characters"},
                                                 {SortingLayer::kClosest, "Closest"},
                                                 {SortingLayer::kCanvas, "Canvas"},
                                                 {SortingLayer::kForeground, "Foreground"}}};
    return layers;
}

}  // namespace

int SortingLayer::NameToId(std::string_view name) {
    for (const auto& l : Layers())
        if (l.name == name) return l.id;
    return kDefault;
}

const std::string& SortingLayer::IdToName(int id) {
    for (const auto& l : Layers())
        if (l.id == id) return l.name;
    return Layers()[1].name;
}

bool SortingLayer::IsValid(int id) {
    for (const auto& l : Layers())
        if (l.id == id) return true;
    return false;
}

int SortingLayer::GetLayerValueFromId(int id) {
    const auto& layers = Layers();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i)
        if (layers[i].id == id) return i;
    return 1;
}

int SortingLayer::Count() { return static_cast<int>(Layers().size()); }

}  // namespace eng
