/*
 * Start logs the error before it deactivates the object. The scene named is the active one, read
 * from the engine and not from the object.
 */
#include "framework/widgets/ObsoletedPrefabComponent.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

void ObsoletedPrefabComponent::Start() {
    const std::string scene = eng::Engine::Current().Scenes().ActiveSceneInfo().name;
    eng::Log::Error("Game object " + gameObject().Name() + " on scene " + scene +
                    " are obsoleted: " + comment);
    gameObject().SetActive(false);
}

}  // namespace Quillo
