/*
 * Shows or hides the button from the stored requirement: Awake decides for the start, and
 * OnVersionChecked can reveal the button later, when a download has been compared.
 */
#include "framework/versioncheck/UpdateAppButton.h"

#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/versioncheck/CheckVersionModule.h"
#include "framework/widgets/OpenURL.h"

namespace Quillo {

void UpdateAppButton::Awake() {
    PointerClickBase::Awake();
    if (eng::Engine::Current().App().facts.platform != eng::RuntimePlatform::Android) {
        gameObject().SetActive(false);
        return;
    }
    // Already visible, so there is nothing to wait for and no subscription is made.
    if (CheckVersionModule::IsAvailableUpdateApp()) return;
    // The event calls the component directly, so it can switch the object back on after it is
    // deactivated below.
    CheckVersionModule::OnVersionChecked += eng::Bind(this, &UpdateAppButton::OnVersionChecked);
    gameObject().SetActive(false);
}

void UpdateAppButton::OnDestroy() {
    // The event is static and outlives the button; a binding left in it would point to a destroyed
    // object.
    CheckVersionModule::OnVersionChecked -= eng::Bind(this, &UpdateAppButton::OnVersionChecked);
}

void UpdateAppButton::OnVersionChecked(const std::string& /*storeVersion*/) {
    if (CheckVersionModule::IsAvailableUpdateApp()) gameObject().SetActive(true);
}

void UpdateAppButton::Click(eng::PointerEventData& /*eventData*/) {
    // The same store link the update box opens.
    const std::string url =
        WarningPanel::applicationMarketUrl ? WarningPanel::applicationMarketUrl() : std::string();
    // An unset link function counts as an empty link.
    if (url.empty()) {
        eng::Log::Warning("UpdateAppButton: no store link for this application");
        return;
    }
    OpenAddress(url);
}

}  // namespace Quillo
