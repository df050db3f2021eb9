#include "engine/Modules.h"

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/anim/AnimationModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"

namespace eng {

void RegisterEngineTypes(Registry& registry) {
    // One line per module: RegisterXxxTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterRenderTypes(registry);
}

void InstallEngineModules(Engine& engine) {
    // One line per module, in frame order: engine.AddModule<XxxModule>(...);
    engine.AddModule<PlatformServices>(engine);
    engine.AddModule<AnimationModule>();
    engine.AddModule<RenderModule>();
}

}  // namespace eng
