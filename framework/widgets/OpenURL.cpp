/*
 * Both click handlers end in OpenAddress and differ only in how they choose the address.
 * OpenPolicyURL asks GetURL again at each tap, so it reads the settings as they are then.
 */
#include "framework/widgets/OpenURL.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "framework/core/QuilloSettings.h"

namespace Quillo {

bool IsIOS() {
    return eng::Engine::Current().App().facts.platform == eng::RuntimePlatform::IPhonePlayer;
}

void OpenAddress(const std::string& url) {
    eng::Engine::Current().App().OpenUrl(url);
}

void OpenURL::Click(eng::PointerEventData& /*eventData*/) {
    OpenAddress(!overrideForIOS.empty() && IsIOS() ? overrideForIOS : URL);
}

std::string OpenPolicyURL::GetURL() const {
    const QuilloSettingsData& s = QuilloSettings::settings();
    if (IsIOS()) return openTermsOfUse ? s.ios_terms_url : s.ios_policy_url;
    return openTermsOfUse ? s.android_terms_url : s.android_policy_url;
}

void OpenPolicyURL::Start() {
    // Tests only the address this button would open on the running platform; an empty twin does
    // not hide it.
    if (GetURL().empty()) gameObject().SetActive(false);
}

void OpenPolicyURL::Click(eng::PointerEventData& /*eventData*/) {
    OpenAddress(GetURL());
}

}  // namespace Quillo
