#include "engine/Modules.h"

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/anim/AnimationModule.h"

namespace eng {

void RegisterEngineTypes(Registry& registry) {
    (void)registry;
    // One line per module: RegisterXxxTypes(registry);
    RegisterAnimationTypes(registry);
}

void InstallEngineModules(Engine& engine) {
    (void)engine;
    // One line per module, in frame order: engine.AddModule<XxxModule>(...);
    engine.AddModule<PlatformServices>(engine);
    engine.AddModule<AnimationModule>();
}

}  // namespace eng
