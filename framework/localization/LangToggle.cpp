#include "framework/localization/LangToggle.h"

#include "engine/scene/GameObject.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {

void LangToggle::Awake() {
    if (Languages::IsAvailable(lang))
        ToggleButton::Awake();
    else
        gameObject().SetActive(false);
}

void LangToggle::OnEnable() {
    initialized = true;
}

void LangToggle::Start() {
    // In a toggle group this switches the others off; the language asked for is the one loaded, so
    // nothing is reloaded.
    if (LocalizationManager::GetLanguage() == lang) SetToggle(true);
}

void LangToggle::OnValueChanged(bool param) {
    if (initialized && param) Languages::SetLanguage(lang);
}

}  // namespace Quillo::Localization
