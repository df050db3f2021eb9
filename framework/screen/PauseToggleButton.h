#pragma once
// A button that flips the game pause (a user pause, kept across background and foreground).
#include "framework/widgets/ButtonClickHandler.h"

namespace Quillo {

class PauseToggleButton : public ButtonClickHandler {
public:
    void OnButtonClick() override;
};

}  // namespace Quillo
