/*
 * Slides the language list in and out and scrolls it to the language in use. Awake finds the rect
 * and the scroll view, Init collects the toggles and sets the starting state, and ShowMenu then
 * flips sliderShown and starts one routine for the arrow and one for the panel. Both routines end
 * in SlideDone, which clears isMoving. Init reads the references that Awake fills in, so it has to
 * run after it.
 */
#include "framework/localization/SlidingPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/core/NextFrameCall.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/widgets/DoSmoothInstruction.h"

namespace Quillo::Localization {

namespace {
// Moves the rect's local position. The layout pass places a rect from its anchored position every
// frame, so that moves by the same amount; z goes to 0.
void SetLocalPosition(eng::RectTransform& rect, eng::Vector3 p) {
    eng::Transform& t = rect.transform();
    const eng::Vector3 lp = t.LocalPosition();
    // The local position the rect would have with a zero anchored position. With local x 30 and
    // anchored x 10 it is 20, so a move to x 50 stores an anchored x of 30.
    const eng::Vector2 reference{lp.x - rect.anchoredPosition.x, lp.y - rect.anchoredPosition.y};
    rect.anchoredPosition = {p.x - reference.x, p.y - reference.y};
    t.SetLocalPosition({p.x, p.y, 0});
}
}  // namespace

void SlidingPanel::Awake() {
    // Always the panel's own rect, whatever was authored.
    Slider = GetComponent<eng::RectTransform>();
    // An authored scroller is kept; otherwise the children are searched in order and the first
    // scroll view found ends the search.
    if (!scroller)
        for (int i = 0; i < gameObject().ChildCount() && !scroller; ++i)
            scroller = gameObject().Child(i)->GetComponentInChildren<eng::ScrollRect>(true);
}

void SlidingPanel::Init() {
    // Init may run again, and without this the toggles would be listed twice.
    children.clear();
    if (eng::ScrollRect* scroll = scroller.Get()) {
        // Toggles of languages not offered have switched themselves off by now.
        std::vector<LangToggle*> found;
        if (eng::RectTransform* content = scroll->content.Get())
            content->gameObject().GetComponentsInChildren<LangToggle>(found, false);
        for (LangToggle* t : found) children.emplace_back(t);
    } else {
        eng::Log::Info("Scroller is null, not language panel");
    }
    if (eng::RectTransform* arrow = Rotator.Get()) arrow->transform().SetLocalEulerAngles({0, 0, 0});
    isMoving = false;
    sliderShown = !default_hidden;
    if (eng::RectTransform* slider = Slider.Get(); slider && default_hidden) {
        const eng::Vector2 to = SlideTarget(*slider, false);
        SetLocalPosition(*slider, {to.x, to.y, 0});
    }
}

// Hidden is the local origin; shown is an offset in panel sizes. A rect 400 wide and 600 high with
// direction (0, 1) goes to (0, 600).
eng::Vector2 SlidingPanel::SlideTarget(const eng::RectTransform& rect, bool shown) const {
    if (!shown) return {0, 0};
    return {rect.Width() * slide_direction.x, rect.Height() * slide_direction.y};
}

void SlidingPanel::ShowMenu() {
    // The routines of the unfinished slide would otherwise go on writing the same position and
    // angle as the new ones.
    if (isMoving) StopAllRoutines();
    sliderShown = !sliderShown;

    if (sliderShown && scroller && !children.empty()) {
        const Languages::Language current = LocalizationManager::GetLanguage();
        for (std::size_t k = 0; k < children.size(); ++k) {
            const LangToggle* t = children[k].Get();
            if (!t || t->lang != current) continue;
            const int index = static_cast<int>(k);
            NextFrameCall::Add(eng::Delegate<>::Keyed(
                this, [this, index] { ScrollToCurrent(index); }, this));
            break;
        }
    }

    isMoving = true;
    if (eng::RectTransform* arrow = Rotator.Get()) {
        const float to = sliderShown ? 180.0f : 0.0f;
        // Starting from the present angle, not from 0 or 180, lets a slide that is reversed
        // halfway go on without a jump.
        auto turn = std::make_shared<DoSmoothInstruction>(
            arrow->transform().LocalEulerAngles().z, to, sliderDeuration,
            eng::Delegate<float>::Keyed(
                arrow,
                [arrow](float z) {
                    arrow->transform().SetLocalEulerAngles({0, 0, z});
                },
                arrow));
        turn->OnComplete(eng::Bind(this, &SlidingPanel::SlideDone));
        StartRoutine(turn);
    }
    if (eng::RectTransform* slider = Slider.Get()) {
        const eng::Vector3 from = slider->transform().LocalPosition();
        const eng::Vector2 to = SlideTarget(*slider, sliderShown);
        auto slide = std::make_shared<DoSmoothInstruction>(
            from, eng::Vector3{to.x, to.y, 0}, sliderDeuration,
            eng::Delegate<eng::Vector3>::Keyed(
                slider, [slider](eng::Vector3 p) { SetLocalPosition(*slider, p); }, slider));
        slide->OnComplete(eng::Bind(this, &SlidingPanel::SlideDone));
        StartRoutine(slide);
    }
}

void SlidingPanel::ScrollToCurrent(int index) {
    eng::ScrollRect* scroll = scroller.Get();
    if (!scroll) return;
    const std::size_t count = children.size();
    // Index 2 of 5 gives 2 / 4 = 0.5. A single entry would divide by zero, so it gets 1. The
    // vertical position is counted the other way: the first of five gets 1 and the last 0.
    const float p = count < 2 ? 1.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    if (scroll->vertical) scroll->SetVerticalNormalizedPosition(1.0f - p);
    if (scroll->horizontal) scroll->SetHorizontalNormalizedPosition(p);
}

}  // namespace Quillo::Localization
