#include "engine/Modules.h"

#include "engine/Engine.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/UiRouting.h"
#include "engine/platform/AdBannerComponent.h"
#include "engine/platform/PlatformServices.h"
#include "engine/physics2d/PhysicsModule.h"
#include "engine/physics2d/PhysicsTypes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/tween/TweenManager.h"

namespace eng {

void RegisterEngineTypes(Registry& registry) {
    // One line per module: RegisterXxxTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPlatformTypes(registry);
}

void InstallEngineModules(Engine& engine) {
    // One line per module, in frame order: engine.AddModule<XxxModule>(...). The UI module comes after
    // the renderer: its immediate-mode drawing happens after the scene was drawn.
    PlatformServices& platform = engine.AddModule<PlatformServices>(engine);
    Input& input = engine.AddModule<Input>();
    engine.AddModule<TweenManager>(engine.Time());
    engine.AddModule<AnimationModule>();
    engine.AddModule<PhysicsModule>();
    RenderModule& render = engine.AddModule<RenderModule>();
    // The stand-in ad SDK's views sit over the game as a real SDK's native views would.
    render.AddOverlaySource([&platform](DrawList& list) { platform.AdsStandIn().CollectDrawItems(list); });
    engine.AddModule<QualitySettings>();
    RouteUiBeforeColliders(input, engine.AddModule<UiModule>());
    engine.AddModule<AudioSystem>(engine);
}

}  // namespace eng
