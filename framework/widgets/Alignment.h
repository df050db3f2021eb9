#pragma once
// Places its object once at an edge or the centre of the camera view (when created, or at its first
// frame), with offsets in world units or, for centerRelative, in fractions of the half view.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

namespace Quillo {

class Alignment : public eng::Component {
public:
    enum class vAlignment { none = 0, top = 1, center = 2, bottom = 3, centerRelative = 4 };
    enum class hAlignment { none = 0, left = 1, center = 2, right = 3, centerRelative = 4 };

    bool awakeApply = true;
    bool relative = false;  // obsolete: forces centerRelative on both axes
    vAlignment vAlign = vAlignment::none;
    hAlignment hAlign = hAlignment::none;
    float xOffset = 0;
    float yOffset = 0;

    void Awake() override;
    void Start() override;

    // Moves the object to its place in the found camera's view; without a camera it stays (warned).
    void SetAlignment();
    // The place of `position` for the alignments and offsets (z unchanged, "none" keeps that axis).
    static eng::Vector3 CalculatePosition(eng::Vector3 position, const eng::Camera& camera, hAlignment h,
                                          vAlignment v, float xOffset, float yOffset);
    // The offsets that would put an object at `position` (the inverse of CalculatePosition).
    static eng::Vector2 CalculateOffsetForPosition(eng::Vector3 position, const eng::Camera& camera,
                                                   hAlignment h, vAlignment v);
    // Obsolete: turns the current place into centerRelative offsets on both axes.
    void GetRelativePosition();
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class Alignment : public Quillo::Alignment {};
}  // namespace Linker

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::Alignment::vAlignment> {
    static const std::vector<std::pair<Quillo::Alignment::vAlignment, std::string_view>>& Get() {
        using V = Quillo::Alignment::vAlignment;
        static const std::vector<std::pair<V, std::string_view>> n{{V::none, "none"},
                                                                   {V::top, "top"},
                                                                   {V::center, "center"},
                                                                   {V::bottom, "bottom"},
                                                                   {V::centerRelative, "centerRelative"}};
        return n;
    }
};
template <>
struct eng::EnumNames<Quillo::Alignment::hAlignment> {
    static const std::vector<std::pair<Quillo::Alignment::hAlignment, std::string_view>>& Get() {
        using H = Quillo::Alignment::hAlignment;
        static const std::vector<std::pair<H, std::string_view>> n{{H::none, "none"},
                                                                   {H::left, "left"},
                                                                   {H::center, "center"},
                                                                   {H::right, "right"},
                                                                   {H::centerRelative, "centerRelative"}};
        return n;
    }
};
