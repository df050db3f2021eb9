/*
 * Inverts PauseManager's current state at a tap, whether or not a user had set it.
 */
#include "framework/screen/PauseToggleButton.h"

#include "framework/screen/PauseManager.h"

namespace Quillo {

void PauseToggleButton::OnButtonClick() {
    PauseManager::TogglePause();
}

}  // namespace Quillo
