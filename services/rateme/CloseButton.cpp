/*
 * Passes a click on the object's button to the static OnClose event, which the rating module
 * listens to once it is initialised, or switches to the first scene when there is no listener.
 */
#include "services/rateme/CloseButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoaderBase.h"

namespace RateMePlugin {

void CloseButton::Awake() {
    if (auto* button = GetComponent<eng::Button>())
        button->onClick.AddListener(eng::Bind(this, &CloseButton::Click));
}

void CloseButton::Click() {
    if (OnClose.Count() == 0) {
        using Quillo::SceneManagement::SceneLoaderBase;
        SceneLoaderBase::SwitchToScene(SceneLoaderBase::first_scene(), -1);
        return;
    }
    OnClose.Invoke();
}

}  // namespace RateMePlugin
