#pragma once
// The message box: one box made from the UI template "WarningPanel" in the service canvas, set up with
// chained setters (title, text, toggle, picture, progress, accept and cancel buttons, background
// click) and closed once, 0.5 s of unscaled time after its "Hide" animation began. A newer box takes
// the place of the current one; the older stays on screen until its own close.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/AgentObject.h"
#include "framework/screen/OrderedViewsManager.h"

namespace Quillo {

class WarningPanel : public AgentObject<WarningPanel>, public IOrderedView, public eng::IPointerClickHandler {
public:
    static constexpr const char* prefab_path = "WarningPanel";
    // The countdown counts while above this (unscaled seconds).
    static constexpr float kCountdownOff = -10.0f;
    // Seconds of unscaled time between the "Hide" animation and the box's end.
    static constexpr float kDestroyDelay = 0.5f;

    // The endless progress indicator: the fill runs 0 -> 1 -> 0 over two unscaled seconds, and the
    // picture is mirrored at each end.
    class EndlessIndicatorAction : public eng::IRoutine {
    public:
        explicit EndlessIndicatorAction(eng::Image* indicator) : fillImage(indicator) {}
        eng::Wait Step() override;
        eng::Ref<eng::Image> fillImage;
    };

    // Fields written by the template; all held as handles.
    eng::Ref<eng::Animator> animator;  // triggers "Show" and "Hide"
    eng::Ref<eng::RectTransform> panel;
    eng::Ref<eng::Text> tigle_text;
    eng::Ref<eng::Text> warning_text;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::Text> toggle_text;
    eng::Ref<eng::Image> image;              // clicking it acts as the accept button
    eng::Ref<eng::Image> process_indicator;  // a filled image
    eng::Ref<eng::Button> accept_button;
    eng::Ref<eng::Button> cancel_button;

    bool is_empty_prefab = false;  // made without the template: the UI setters do nothing
    bool endless_process_enabled = false;
    float close_delay = -20;  // unscaled seconds left before the automatic close
    bool disposed = false;    // the close has begun

    // A new box (the current one from now on). Below the fade it is the service canvas's first child,
    // above it the last; below the fade and ordered it joins the overlay stack above its top.
    static WarningPanel* Show(bool layer_above_fade, bool isOrderedView);
    static WarningPanel* Show(const std::string& message, bool layer_above_fade, bool isOrderedView);
    static WarningPanel* ShowUpdateApplication();
    // The current box unchanged when there is one.
    static WarningPanel* ShowWarningTryLater(bool layer_above_fade, bool isOrderedView);
    static WarningPanel* ShowPleaseWait(bool layer_above_fade, bool externalLink);
    static WarningPanel* ShowNoConnection(bool layer_above_fade, bool isOrderedView);
    // Closes the current box, if any.
    [[deprecated("close the box returned by Show with HideMessage")]] static void Hide();
    static bool IsShown() { return HasAgent(); }
    // The current box, or null. Held as a handle.
    static WarningPanel* Current() { return Agent(); }

    // The store link the update box opens on Android; installed by the layer that knows the store
    // (none: nothing to open).
    static inline std::string (*applicationMarketUrl)() = nullptr;
    // The packed sprite of the no-connection box.
    static constexpr const char* kNoConnectionSprite = "Nointernet";

    // Chained setters; each returns this box.
    WarningPanel* SetTitle(const std::string& text);
    WarningPanel* SetMessage(const std::string& text);
    // An empty label hides the toggle; otherwise its state becomes `def_value` without telling anyone,
    // and `on_toggle` (when given) is its only listener.
    WarningPanel* SetToggle(const std::string& toggle_message, eng::Delegate<bool> on_toggle, bool def_value);
    WarningPanel* SetImage(const std::string& sprite, bool isBlinking);
    WarningPanel* OnAccept(eng::Delegate<> on_accept, bool close_on_accept);
    WarningPanel* OnCancel(eng::Delegate<> on_cancel, bool cloase_on_cancel);
    // Works on an empty box too; the close, when asked for, runs after every other action.
    WarningPanel* OnFadeClick(eng::Delegate<> on_fade_click, bool close_on_click);
    WarningPanel* SetEndlessProgress(bool with_rotation);
    // Closes the box at the first frame after `delay` seconds of unscaled time (also while paused).
    WarningPanel* HideMessage(float delay);

    // The indicator with this fill (0..1); stops the endless indicator.
    void SetProgress(float percent);
    void HideProgressIndicator();
    // Once only: "Hide", then the box ends 0.5 s of unscaled time later (an empty box at once).
    void HideMessage();
    // The toggle's state when the box shows a toggle.
    bool TryGetToggleValue(bool& value) const;

    // IOrderedView: covered boxes go inactive; an uncovered one is the current box again.
    void OnVisibilityChanged(bool visible) override;
    // A click on the box's background.
    void OnPointerClick(eng::PointerEventData& data) override;

    void Update() override;

private:
    void DestroyBox();
    void StopEndlessIndicator();
    void TriggerAnimation(const char* trigger);
    WarningPanel* SetUpButton(eng::Button* button, eng::Delegate<> action, bool close);
    void RunAcceptListeners(eng::PointerEventData& data);

    std::vector<eng::Delegate<>> click_on_fade;
    bool closeOnFadeClick_ = false;
    std::shared_ptr<EndlessIndicatorAction> indicatorRoutine_;
};

namespace Linker {
// The name older templates carry; it serves as the box.
class WarningPanel : public Quillo::WarningPanel {};
}  // namespace Linker

}  // namespace Quillo
