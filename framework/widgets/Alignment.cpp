/*
 * Computes a world position from the camera's centre and view edges and writes it to the
 * transform. Awake or Start calls SetAlignment, which finds the camera, picks the alignment for
 * each axis and leaves the arithmetic to CalculatePosition. CalculateOffsetForPosition runs the
 * same arithmetic backwards, so a change to a case in one needs the matching change in the other.
 */
#include "framework/widgets/Alignment.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/widgets/GetScreen.h"

namespace Quillo {

void Alignment::Awake() {
    // Awake and Start test opposite values of awakeApply, so the object is placed by one of them,
    // not both.
    if (awakeApply) SetAlignment();
}

void Alignment::Start() {
    if (!awakeApply) SetAlignment();
}

void Alignment::SetAlignment() {
    const eng::Camera* camera = GetScreen::FindCamera();
    if (!camera) {
        eng::Log::Warning("Alignment: no camera to align '" + gameObject().Name() +
                          "' to, it stays where it is");
        return;
    }
    // The relative flag wins over both chosen alignments, even over none.
    const hAlignment h = relative ? hAlignment::centerRelative : hAlign;
    const vAlignment v = relative ? vAlignment::centerRelative : vAlign;
    eng::Transform& t = transform();
    t.SetPosition(CalculatePosition(t.Position(), *camera, h, v, xOffset, yOffset));
}

eng::Vector3 Alignment::CalculatePosition(eng::Vector3 p, const eng::Camera& camera, hAlignment h,
                                          vAlignment v, float xOffset, float yOffset) {
    const eng::Vector3 c = camera.gameObject().transform().Position();
    const eng::Vector3 min = GetScreen::MinWorld(camera);
    const eng::Vector3 max = GetScreen::MaxWorld(camera);
    switch (h) {
        case hAlignment::left:
            // Offsets are added with their sign on all sides: a positive one moves inwards from
            // the left or bottom edge but outwards from the right or top.
            p.x = min.x + xOffset;
            break;
        case hAlignment::center:
            p.x = c.x + xOffset;
            break;
        case hAlignment::right:
            // With the right edge at 10, an offset of -1 gives 9, inside the view.
            p.x = max.x + xOffset;
            break;
        case hAlignment::centerRelative:
            // With the centre at 2 and the right edge at 10, the half view is 8, so an offset of
            // 0.5 gives 2 + 8 * 0.5 = 6.
            p.x = c.x + std::fabs(max.x - c.x) * xOffset;
            break;
        case hAlignment::none:
            break;
    }
    switch (v) {
        case vAlignment::top:
            p.y = max.y + yOffset;
            break;
        case vAlignment::center:
            p.y = c.y + yOffset;
            break;
        case vAlignment::bottom:
            p.y = min.y + yOffset;
            break;
        case vAlignment::centerRelative:
            p.y = c.y + std::fabs(max.y - c.y) * yOffset;
            break;
        case vAlignment::none:
            break;
    }
    return p;
}

// An axis set to none has no offset to recover and gives 0.
eng::Vector2 Alignment::CalculateOffsetForPosition(eng::Vector3 p, const eng::Camera& camera, hAlignment h,
                                                   vAlignment v) {
    const eng::Vector3 c = camera.gameObject().transform().Position();
    const eng::Vector3 min = GetScreen::MinWorld(camera);
    const eng::Vector3 max = GetScreen::MaxWorld(camera);
    // A view without extent gives 0 instead of a division by zero.
    const auto fraction = [](float d, float half) { return half == 0 ? 0.0f : d / half; };
    eng::Vector2 out;
    switch (h) {
        case hAlignment::left:
            out.x = p.x - min.x;
            break;
        case hAlignment::center:
            out.x = p.x - c.x;
            break;
        case hAlignment::right:
            out.x = p.x - max.x;
            break;
        case hAlignment::centerRelative:
            // For the centre at 2 and the right edge at 10, a position of 6 gives 4 / 8 = 0.5.
            out.x = fraction(p.x - c.x, std::fabs(max.x - c.x));
            break;
        case hAlignment::none:
            break;
    }
    switch (v) {
        case vAlignment::top:
            out.y = p.y - max.y;
            break;
        case vAlignment::center:
            out.y = p.y - c.y;
            break;
        case vAlignment::bottom:
            out.y = p.y - min.y;
            break;
        case vAlignment::centerRelative:
            out.y = fraction(p.y - c.y, std::fabs(max.y - c.y));
            break;
        case vAlignment::none:
            break;
    }
    return out;
}

void Alignment::GetRelativePosition() {
    const eng::Camera* camera = GetScreen::FindCamera();
    if (!camera) {
        eng::Log::Warning("Alignment: no camera to measure '" + gameObject().Name() + "' against");
        return;
    }
    const eng::Vector2 offset = CalculateOffsetForPosition(transform().Position(), *camera, hAlign, vAlign);
    xOffset = offset.x;
    yOffset = offset.y;
    hAlign = hAlignment::centerRelative;
    vAlign = vAlignment::centerRelative;
}

}  // namespace Quillo
