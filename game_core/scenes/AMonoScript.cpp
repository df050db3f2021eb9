/*
 * Looks the camera up before InitAwake, so a subclass's creation step can already use it.
 */
#include "game_core/scenes/AMonoScript.h"

namespace Pastelle::Common {

void AMonoScript::Awake() {
    mainCamera = eng::Ref<eng::Camera>(eng::Camera::Main());
    InitAwake();
}

void AMonoScript::Start() {
    InitStart();
}

}  // namespace Pastelle::Common
