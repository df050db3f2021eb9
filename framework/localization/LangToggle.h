#pragma once
// One toggle of the language picker: switching it on switches the game to its language. Toggles of
// languages this build does not offer hide themselves.
#include "framework/localization/Languages.h"
#include "framework/widgets/ToggleButton.h"

namespace Quillo::Localization {

class LangToggle : public ToggleButton {
public:
    Languages::Language lang = Languages::Language::None;
    bool initialized = false;  // set at the first enable; changes before it are ignored

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnValueChanged(bool param) override;
};

}  // namespace Quillo::Localization
