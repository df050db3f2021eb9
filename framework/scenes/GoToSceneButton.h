#pragma once
// A tap target that changes scene: to `safeTarget` when it is set, else to the scene of `target`.
#include <string>

#include "framework/scenes/SceneLoader.h"
#include "framework/widgets/PointerClickBase.h"

namespace Quillo::SceneManagement {

class GoToSceneButton : public PointerClickBase {
public:
    void Click(eng::PointerEventData& eventData) override;

    std::string safeTarget;
    // Resets the analytics game mode before the change.
    bool resetGameMode = false;
    Scenes target = Scenes::None;

    // What resetting the game mode does; unset until the analytics layer installs it.
    static inline void (*onResetGameMode)() = nullptr;
    static void ResetForNewRun() { onResetGameMode = nullptr; }
};

}  // namespace Quillo::SceneManagement
