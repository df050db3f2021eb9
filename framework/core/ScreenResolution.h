#pragma once
// One size of a screenshot series: the screen size to switch to and the capture's upscaling.
#include <string>

namespace Quillo {

struct ScreenResolution {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int scale = 1;   // the capture's upscaling factor

    // "(WxH)" of the scaled size; the sides swapped for a portrait screen.
    std::string ToString(bool horizontal) const;
    // Switches the screen to this size (sides swapped for a portrait screen). With `lockingAspects`,
    // a size whose aspect differs from `aspect` by more than 0.1 is refused with a warning (false).
    bool SetScreen(float aspect, bool horizontal, bool lockingAspects) const;

    // The editor's resolution picker: nothing on a device.
    static void SetScreenResolution(int index);
    static int GetResolutionIndex();
};

}  // namespace Quillo
