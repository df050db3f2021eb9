/*
 * Connects the component to the key listener while it is enabled and turns Escape into a scene
 * request.
 */
#include "framework/scenes/SwitchBackToScene.h"

#include "framework/screen/KeyListener.h"

namespace Quillo::SceneManagement {

void SwitchBackToScene::OnEnable() {
    KeyListener::AddKey(KeyListener::Escape, eng::Bind(this, &SwitchBackToScene::ProcessKey));
}

void SwitchBackToScene::OnDisable() {
    // The binding is built again from the same object and method to match the one being removed.
    KeyListener::OnKeyPressed -= eng::Bind(this, &SwitchBackToScene::ProcessKey);
}

void SwitchBackToScene::ProcessKey(int key) {
    if (key == KeyListener::Escape) Action();
}

void SwitchBackToScene::Action() {
    if (sceneName.empty())
        SceneLoader::SwitchToScene(target_scene, -1);
    else
        SceneLoaderBase::SwitchToScene(sceneName, -1);
}

}  // namespace Quillo::SceneManagement
