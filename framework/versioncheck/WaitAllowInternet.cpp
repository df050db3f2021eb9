/*
 * Checks the network once per step and ends as soon as it is allowed or the wait is no longer
 * wanted. MoveNext drives everything: ShowMessage opens the box that fits the state, and
 * HideMessage takes it down before a new state, a refusal to display or the end. The box's buttons
 * only change the shared isUseWiFiOnly flag, which the next step reads.
 */
#include "framework/versioncheck/WaitAllowInternet.h"

#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo {

namespace {
bool Russian() {
    return LocalizationManager::GetLanguage() == Languages::Language::Russian;
}
}  // namespace

WaitAllowInternet::WaitAllowInternet(std::function<bool()> stillWait, std::function<bool()> display)
    : IsStillWaitReachable(std::move(stillWait)), isDisplayDialog(std::move(display)) {}

bool WaitAllowInternet::MoveNext() {
    const eng::NetworkReachability state = eng::Engine::Current().App().facts.reachability;
    const bool allowed = state == eng::NetworkReachability::ViaLocalAreaNetwork ||
                         (state == eng::NetworkReachability::ViaCarrierDataNetwork && !isUseWiFiOnly);
    if (allowed || (IsStillWaitReachable && !IsStillWaitReachable())) {
        HideMessage();
        return false;
    }
    // On the first step the remembered state is empty, so this branch runs then too and a box
    // appears on the second step at the earliest.
    if (currentReachability != state) {
        // The next step shows the message that fits the new state.
        currentReachability = state;
        HideMessage();
        return true;
    }
    // Also takes down a box already shown; it can return once the function answers true.
    if (isDisplayDialog && !isDisplayDialog()) {
        HideMessage();
        return true;
    }
    // The box's buttons do not reset dialogVisible, so answering the box does not open another one
    // on the next step.
    if (!dialogVisible) ShowMessage(state);
    return true;
}

void WaitAllowInternet::ShowMessage(eng::NetworkReachability state) {
    WarningPanel* box = nullptr;
    // Carrier data gets this far only while isUseWiFiOnly is set.
    if (state == eng::NetworkReachability::ViaCarrierDataNetwork) {
        const bool ru = Russian();
        box = WarningPanel::Show(
            ru ? "Рекомендуется использовать только сеть WiFi" : "Recommended to use WiFi only", true, true);
        // The handler keeps a handle instead of the raw pointer, as the box may be gone when it
        // runs; the flag then stays unchanged.
        const eng::Ref<WarningPanel> self(box);
        box->SetToggle(ru ? "Использовать WiFi сеть" : "Using WiFi only", {}, true)
            ->OnAccept(eng::Delegate<>([self] {
                           bool on = true;
                           if (const WarningPanel* b = self.Get(); b && b->TryGetToggleValue(on))
                               isUseWiFiOnly = on;
                       }),
                       true)
            ->OnCancel(eng::Delegate<>(&WarningMessageCancel), true);
    } else {
        box = WarningPanel::Show(LangTextWaitNetworcConnection(), true, true)->SetEndlessProgress(true);
    }
    panel = box;
    dialogVisible = true;
}

void WaitAllowInternet::HideMessage() {
    if (!dialogVisible) return;
    // The handle can be empty if the box has already been destroyed.
    if (WarningPanel* box = panel.Get()) box->HideMessage();
    panel.Reset();
    dialogVisible = false;
}

std::string WaitAllowInternet::LangTextWaitNetworcConnection() {
    return Russian() ? "Ожидание сетевого подключения" : "Waiting for network connection";
}

}  // namespace Quillo
