/*
 * Builds message boxes and runs them from opening to destruction. A static Show function makes a
 * box the current agent, and chained setters then fill it, switching on the parts they use. A
 * button, a background click, a countdown or a direct call leads to HideMessage, which acts once:
 * it gives up the agent role, plays the closing animation and schedules the destruction. If the
 * template cannot be made, an empty box takes its place and closes without animation.
 */
#include "framework/dialogs/WarningPanel.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/Utils.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/widgets/DoSmoothInstruction.h"
#include "framework/widgets/EndlessRotation.h"
#include "framework/widgets/PointerClickHandler.h"

namespace Quillo {

namespace {

using Language = Languages::Language;

Language CurrentLanguage() {
    return LocalizationManager::GetLanguage();
}

void Activate(eng::Component* c) {
    if (c) c->gameObject().SetActive(true);
}

}  // namespace

// ---- making boxes ----

WarningPanel* WarningPanel::Show(bool layer_above_fade, bool isOrderedView) {
    // The current box steps aside: it stays where it is and closes itself when its own close runs.
    ReleaseAgent();
    WarningPanel* box = nullptr;
    if (CheckUIAgent(prefab_path, !layer_above_fade)) {
        box = Agent();
        // Joins the stack only when the caller asks for it and the box is not placed above the
        // fade.
        if (!layer_above_fade && isOrderedView) OrderedViewsManager::AddView(box, 0);
        box->TriggerAnimation("Show");
    } else {
        // Callers chain setters on whatever they get: an empty box that shows nothing.
        box = ServiceContainer::AddComponent<WarningPanel>();
        box->is_empty_prefab = true;
    }
    return box;
}

WarningPanel* WarningPanel::Show(const std::string& message, bool layer_above_fade, bool isOrderedView) {
    return Show(layer_above_fade, isOrderedView)->SetMessage(message);
}

// On Android accept opens the market page and leaves the box up; on other platforms it just closes
// the box.
WarningPanel* WarningPanel::ShowUpdateApplication() {
    const bool russian = CurrentLanguage() == Language::Russian;
    WarningPanel* box = Show(true, false)
                            ->SetMessage(russian ? "Пожалуйста, обновите игру!" : "Please update!")
                            ->SetTitle(russian ? "Вышло важное обновление!" : "Update is available!");
    if (eng::Engine::Current().App().facts.platform == eng::RuntimePlatform::Android) {
        box->OnAccept(eng::Delegate<>([] {
                          // The address comes from a hook that may not be set. Without it, or with
                          // an empty address, the click does nothing.
                          const std::string url =
                              applicationMarketUrl ? applicationMarketUrl() : std::string();
                          if (!url.empty()) eng::Engine::Current().App().OpenUrl(url);
                      }),
                      false);
    } else {
        box->OnAccept({}, true);
    }
    return box;
}

WarningPanel* WarningPanel::ShowWarningTryLater(bool layer_above_fade, bool isOrderedView) {
    // A box already on screen is returned as it is, whatever it says, so repeated failures do not
    // pile up boxes. The arguments of this call are then not used.
    if (WarningPanel* current = Agent()) return current;
    const bool russian = CurrentLanguage() == Language::Russian;
    return Show(russian ? "Ой, что-то сломалось. Пожалуйста, повторите попытку позже."
                        : "Oh, something broken. Please try again later.",
                layer_above_fade, isOrderedView);
}

WarningPanel* WarningPanel::ShowPleaseWait(bool layer_above_fade, bool externalLink) {
    // Used for the languages not listed below.
    const char* message = "Please wait";
    switch (CurrentLanguage()) {
        case Language::Arabic:
            message = "ارجوك انتظر";
            break;
        case Language::Chinese:
            message = "请耐心等待";
            break;
        case Language::French:
            message = "S'il vous plaît, attendez";
            break;
        case Language::German:
            message = "Warten Sie mal";
            break;
        case Language::Italian:
            message = "Attendere prego";
            break;
        case Language::Polish:
            message = "Proszę czekać";
            break;
        case Language::Portuguese:
            message = "Por favor aguarde";
            break;
        case Language::Russian:
            message = "Пожалуйста, подождите";
            break;
        case Language::Spanish:
            message = "Por favor espera";
            break;
        default:
            break;
    }
    return Show(message, layer_above_fade, externalLink)->SetEndlessProgress(true)->OnFadeClick({}, true);
}

WarningPanel* WarningPanel::ShowNoConnection(bool layer_above_fade, bool isOrderedView) {
    return Show(layer_above_fade, isOrderedView)->SetImage(kNoConnectionSprite, true);
}

void WarningPanel::Hide() {
    if (WarningPanel* current = Agent()) current->HideMessage();
}

// ---- setters ----

WarningPanel* WarningPanel::SetTitle(const std::string& text) {
    if (is_empty_prefab) return this;
    if (eng::Text* t = tigle_text.Get()) {
        Activate(t);
        t->text = text;
    }
    return this;
}

WarningPanel* WarningPanel::SetMessage(const std::string& text) {
    if (is_empty_prefab) return this;
    if (eng::Text* t = warning_text.Get()) {
        Activate(t);
        t->text = text;
    }
    return this;
}

WarningPanel* WarningPanel::SetToggle(const std::string& toggle_message, eng::Delegate<bool> on_toggle,
                                      bool def_value) {
    if (is_empty_prefab) return this;
    eng::Toggle* t = toggle.Get();
    if (!t) return this;
    // An empty text switches the toggle off, and TryGetToggleValue then reports that there is no
    // value.
    if (toggle_message.empty()) {
        t->gameObject().SetActive(false);
        return this;
    }
    Activate(t);
    if (eng::Text* label = toggle_text.Get()) {
        Activate(label);
        label->text = toggle_message;
    }
    // Clearing first means a second call replaces the earlier handler. The default is set before
    // the new one is added and without notifying, so on_toggle hears later changes and not the
    // initial value.
    t->onValueChanged.RemoveAllListeners();
    t->SetIsOnWithoutNotify(def_value);
    if (on_toggle) t->onValueChanged.AddListener(std::move(on_toggle));
    return this;
}

WarningPanel* WarningPanel::SetImage(const std::string& sprite, bool isBlinking) {
    if (is_empty_prefab) return this;
    eng::Image* img = image.Get();
    if (!img) return this;
    Activate(img);
    img->sprite = sprite;
    auto* click = img->GetComponent<PointerClickHandler>();
    if (!click) click = img->gameObject().AddComponent<PointerClickHandler>();
    // A click on the picture counts as a press of the accept button, so it runs whatever OnAccept
    // has added, including the close.
    if (click) click->OnClick(eng::Bind(this, &WarningPanel::RunAcceptListeners));
    if (isBlinking) {
        const float from = img->color.a;
        // The target must differ from the starting alpha for the blink to be seen: from 1 it fades
        // to 0.25, and from 0.4, say, it goes to 1.
        auto blink =
            std::make_shared<DoSmoothInstruction>(from, from == 1.0f ? 0.25f : 1.0f, 1.0f,
                                                  eng::Delegate<float>::Keyed(
                                                      img, [img](float a) { img->color.a = a; }, img));
        blink->SetUnscaleTime(true).SetLoop(-1, true);
        StartRoutine(blink);
    }
    return this;
}

void WarningPanel::RunAcceptListeners(eng::PointerEventData&) {
    if (eng::Button* b = accept_button.Get()) b->onClick.Invoke();
}

// Shows the button even when there is neither an action nor a close. The action is added before
// the close, so on a first setup it is listed ahead of it.
WarningPanel* WarningPanel::SetUpButton(eng::Button* button, eng::Delegate<> action, bool close) {
    if (is_empty_prefab || !button) return this;
    Activate(button);
    if (action) button->onClick.AddListener(std::move(action));
    if (close) {
        // Listed once: a second request moves it, it never doubles.
        const auto closing =
            eng::Bind(this, static_cast<void (WarningPanel::*)()>(&WarningPanel::HideMessage));
        button->onClick.RemoveListener(closing);
        button->onClick.AddListener(closing);
    }
    return this;
}

WarningPanel* WarningPanel::OnAccept(eng::Delegate<> on_accept, bool close_on_accept) {
    return SetUpButton(accept_button.Get(), std::move(on_accept), close_on_accept);
}

WarningPanel* WarningPanel::OnCancel(eng::Delegate<> on_cancel, bool cloase_on_cancel) {
    return SetUpButton(cancel_button.Get(), std::move(on_cancel), cloase_on_cancel);
}

WarningPanel* WarningPanel::OnFadeClick(eng::Delegate<> on_fade_click, bool close_on_click) {
    // Actions add up over several calls, and one request to close is enough: a later call with
    // false does not take it back.
    if (on_fade_click) click_on_fade.push_back(std::move(on_fade_click));
    if (close_on_click) closeOnFadeClick_ = true;
    return this;
}

WarningPanel* WarningPanel::SetEndlessProgress(bool with_rotation) {
    eng::Image* indicator = process_indicator.Get();
    // A second call changes nothing while the indicator runs, so there is one rotation and one
    // routine at a time.
    if (endless_process_enabled || !indicator) return this;
    Activate(indicator);
    if (with_rotation) indicator->gameObject().AddComponent<EndlessRotation>();
    // Kept in a field so that OnVisibilityChanged can start the same routine again after the box
    // was covered.
    indicatorRoutine_ = std::make_shared<EndlessIndicatorAction>(indicator);
    StartRoutine(indicatorRoutine_);
    endless_process_enabled = true;
    return this;
}

// Only sets the countdown that Update runs; a later call replaces the time left. The overload
// without an argument closes at once.
WarningPanel* WarningPanel::HideMessage(float delay) {
    close_delay = delay;
    return this;
}

// ---- progress ----

eng::Wait WarningPanel::EndlessIndicatorAction::Step() {
    eng::Image* img = fillImage.Get();
    // Ends the routine once the image is gone.
    if (!img) return eng::Wait::Finished();
    // Ping-pong of the unscaled time between 0 and 1.
    const double t = std::fmod(eng::Time().UnscaledTime(), 2.0);
    // At 3.25 seconds t is 1.25, so the fill is 0.75 and falling. The cycle takes 2 seconds.
    const float fill = static_cast<float>(t <= 1.0 ? t : 2.0 - t);
    img->SetFillAmount(fill);
    // Within 0.01 of either end the image is mirrored by negating its x scale; y and z are set to
    // 1.
    if (fill < 0.01f || fill > 0.99f) {
        const eng::Vector3 s = img->transform().LocalScale();
        img->transform().SetLocalScale({-s.x, 1, 1});
    }
    return eng::Wait::NextFrame();
}

void WarningPanel::StopEndlessIndicator() {
    if (!endless_process_enabled) return;
    if (eng::Image* indicator = process_indicator.Get())
        if (auto* rotation = indicator->GetComponent<EndlessRotation>()) eng::Destroy(rotation);
    // Stops every routine of this component, so a blink started by SetImage ends here too.
    StopAllRoutines();
    indicatorRoutine_.reset();
    endless_process_enabled = false;
}

void WarningPanel::SetProgress(float percent) {
    if (is_empty_prefab) return;
    try {
        // Must come before the fill is set, since a running indicator would overwrite the value at
        // its next step.
        StopEndlessIndicator();
        eng::Image* indicator = process_indicator.Get();
        // Thrown and caught within this method: a missing indicator is logged and the caller
        // carries on.
        if (!indicator) throw std::runtime_error("the box has no progress indicator");
        Activate(indicator);
        indicator->SetFillAmount(percent);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Warning Panel progress");
    }
}

void WarningPanel::HideProgressIndicator() {
    eng::Image* indicator = process_indicator.Get();
    if (!indicator) return;
    StopEndlessIndicator();
    indicator->gameObject().SetActive(false);
}

bool WarningPanel::TryGetToggleValue(bool& value) const {
    const eng::Toggle* t = toggle.Get();
    // A switched-off toggle counts as absent. The output is set to false in that case, so it is
    // never left unassigned.
    if (is_empty_prefab || !t || !t->gameObject().ActiveSelf()) {
        value = false;
        return false;
    }
    value = t->isOn;
    return true;
}

// ---- closing ----

void WarningPanel::HideMessage() {
    // Several sources may ask to close the same box, for example a button and the countdown. The
    // first one wins and the rest return here.
    if (disposed) return;
    disposed = true;
    // A newer box may already be the agent, and closing an older one must not release it.
    if (IsAgent()) ReleaseAgent();
    if (is_empty_prefab) {
        OrderedViewsManager::RemoveView(this);
        eng::Destroy(this);
        return;
    }
    // The object stays for kDestroyDelay so that the animation can play. The box also remains in
    // the overlay stack until DestroyBox removes it.
    TriggerAnimation("Hide");
    // Survives scene changes, and runs while the game is paused.
    DelayedCallHandler::Invoke(this, eng::Bind(this, &WarningPanel::DestroyBox), kDestroyDelay, true, true);
}

void WarningPanel::DestroyBox() {
    OrderedViewsManager::RemoveView(this);
    Destroy(&gameObject());
}

void WarningPanel::Update() {
    if (close_delay > kCountdownOff) {
        // The test comes before the subtraction, so a delay of 0 closes at the second Update.
        // While the value sinks on towards kCountdownOff this may call HideMessage again, which
        // the disposed flag absorbs.
        if (close_delay < 0) HideMessage();
        close_delay -= eng::Time().UnscaledDeltaTime();
    }
}

void WarningPanel::TriggerAnimation(const char* trigger) {
    if (eng::Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void WarningPanel::OnPointerClick(eng::PointerEventData&) {
    // A copy: an action may add more, or close the box.
    const std::vector<eng::Delegate<>> actions = click_on_fade;
    for (const auto& action : actions) {
        // Caught one by one, so a failing action stops neither the remaining ones nor the close
        // after the loop.
        try {
            action.Invoke();
        } catch (...) {
            Utils::LogCurrentException("Warning Panel");
        }
    }
    if (closeOnFadeClick_) HideMessage();
}

void WarningPanel::OnVisibilityChanged(bool visible) {
    // The stack may still call a box that has been destroyed, and its object must not be touched
    // then.
    if (!IsAlive()) return;
    eng::GameObject& self = gameObject();
    // Read before SetActive changes it: the opening animation and the indicator restart only when
    // the box really was inactive.
    const bool wasActive = self.ActiveSelf();
    self.SetActive(visible);
    if (!visible) return;
    // A box already closing does not come back as the current one.
    if (!disposed) MakeAgent(this);
    if (!wasActive) {
        TriggerAnimation("Show");
        // Deactivation stopped the indicator's routine.
        if (endless_process_enabled && indicatorRoutine_) StartRoutine(indicatorRoutine_);
    }
}

}  // namespace Quillo
