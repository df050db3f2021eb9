#pragma once
// A button that sets the game pause to a fixed state (a user pause, kept across background and
// foreground).
#include "framework/widgets/ButtonClickHandler.h"

namespace Quillo {

class PauseButton : public ButtonClickHandler {
public:
    // The pause state a tap sets.
    bool pause = false;

    void OnButtonClick() override;
};

}  // namespace Quillo
