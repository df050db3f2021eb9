#include "framework/scenes/GoToSceneButton.h"

namespace Quillo::SceneManagement {

void GoToSceneButton::Click(eng::PointerEventData& /*eventData*/) {
    const std::string name = safeTarget.empty() ? std::string(SceneName(target)) : safeTarget;
    if (resetGameMode && onResetGameMode) onResetGameMode();
    // Refusals (a transition under way, no scene) are the loader's to report.
    SceneLoaderBase::SwitchToScene(name, -1);
}

}  // namespace Quillo::SceneManagement
