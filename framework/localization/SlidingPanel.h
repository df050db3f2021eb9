#pragma once
// The sliding list of the language picker: ShowMenu slides it out by its own size (turning the arrow
// to 180 degrees and scrolling the list to the current language) or back in, in game time. It rests
// at its local origin.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/localization/LangToggle.h"

namespace Quillo::Localization {

class SlidingPanel : public eng::Component {
public:
    bool default_hidden = true;  // starts slid in
    bool sliderShown = false;    // out, or moving out
    bool isMoving = false;
    eng::Ref<eng::RectTransform> Slider;   // the moving rect: this object's own, set at creation
    eng::Ref<eng::RectTransform> Rotator;  // an optional arrow that turns with the slide
    eng::Ref<eng::ScrollRect> scroller;    // the list; the first scroll view below when not set
    // Set y = 1 to slide up or y = -1 to slide down (in units of the panel's own size).
    eng::Vector2 slide_direction{};
    float sliderDeuration = 0.5f;                // seconds of game time
    std::vector<eng::Ref<LangToggle>> children;  // the active toggles of the list, found at the first frame

    void Awake() override;
    void Start() override { Init(); }
    virtual void Init();

    // Slides out when in and in when out; a slide under way turns back from where it stands.
    void ShowMenu();

private:
    eng::Vector2 SlideTarget(const eng::RectTransform& rect, bool shown) const;
    void ScrollToCurrent(int index);
    void SlideDone() { isMoving = false; }
};

}  // namespace Quillo::Localization

namespace Quillo::Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class SlidingPanel : public Quillo::Localization::SlidingPanel {};
}  // namespace Quillo::Linker
