/*
 * Hands a tap's fixed state to PauseManager, where repeating the current state changes nothing.
 */
#include "framework/screen/PauseButton.h"

#include "framework/screen/PauseManager.h"

namespace Quillo {

void PauseButton::OnButtonClick() {
    PauseManager::SetPause(pause);
}

}  // namespace Quillo
