#pragma once
// The back key changes scene: to `sceneName` when it is set, else to the scene of `target_scene`. The key
// listener reports no key during a transition, so a back key then does nothing.
#include <string>

#include "engine/scene/Component.h"
#include "framework/scenes/SceneLoader.h"

namespace Quillo::SceneManagement {

class SwitchBackToScene : public eng::Component {
public:
    // Watches the back key and listens to it.
    void OnEnable() override;
    // Stops listening; the key stays watched.
    void OnDisable() override;
    void ProcessKey(int key);
    // Also usable from a button.
    void Action();

    std::string sceneName;
    Scenes target_scene = Scenes::None;
};

}  // namespace Quillo::SceneManagement
