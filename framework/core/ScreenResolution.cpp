/*
 * Turns one size of a series into a file-name suffix and into the screen size held in the engine's
 * application facts, taking width as the long side and swapping the two for portrait.
 */
#include "framework/core/ScreenResolution.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace Quillo {

std::string ScreenResolution::ToString(bool horizontal) const {
    const int w = scale * width, h = scale * height;
    return horizontal ? "(" + std::to_string(w) + "x" + std::to_string(h) + ")"
                      : "(" + std::to_string(h) + "x" + std::to_string(w) + ")";
}

bool ScreenResolution::SetScreen(float aspect, bool horizontal, bool lockingAspects) const {
    const int w = horizontal ? width : height;
    const int h = horizontal ? height : width;
    // Stands before the division; a side of zero or less gives false, with no warning and the
    // facts untouched.
    if (w <= 0 || h <= 0) return false;
    const float own = static_cast<float>(w) / static_cast<float>(h);
    // On a 1280x720 screen (1.778), 1366x1024 (1.334) is 0.444 away and refused, while 1104x621
    // (1.778) passes.
    if (lockingAspects && std::fabs(own - aspect) > 0.1f) {
        eng::Log::Warning(
            fmt::format("The current aspect ratio[{0}] is too different from the required ({1}x{2})[{3}]",
                        aspect, w, h, own));
        return false;
    }
    eng::ApplicationFacts& facts = eng::Engine::Current().App().facts;
    facts.screenWidth = w;
    facts.screenHeight = h;
    return true;
}

void ScreenResolution::SetScreenResolution(int) {}

int ScreenResolution::GetResolutionIndex() {
    return 0;
}

}  // namespace Quillo
