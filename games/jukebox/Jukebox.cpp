/*
 * Registers three jukebox component types in the engine's type registry, pairing field names with
 * C++ members, and offers one set-up call that passes in the engine's own registry.
 */
#include "games/jukebox/Jukebox.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game_core/scenes/EffectHandler.h"
#include "games/jukebox/JukeboxButtonsController.h"
#include "games/jukebox/JukeboxController.h"
#include "games/jukebox/JukeboxScroll.h"

namespace Quillo {

// The strings and the member pointers are matched by hand here, so a member renamed in its class
// needs its line changed, while the string must keep the spelling used in scene data.
void RegisterJukeboxTypes(eng::Registry& registry) {
    registry.Add<JukeboxButtonsController>("JukeboxButtonsController")
        .Field("_activeButtonImages", &JukeboxButtonsController::_activeButtonImages)
        .Field("_inactiveButtonImages", &JukeboxButtonsController::_inactiveButtonImages)
        .Field("_activeButtonBackground", &JukeboxButtonsController::_activeButtonBackground)
        .Field("_inactiveButtonBackground", &JukeboxButtonsController::_inactiveButtonBackground);
    registry.Add<JukeboxController>("JukeboxController")
        .Field("_scroll", &JukeboxController::_scroll)
        .Field("_pictureEffect", &JukeboxController::_pictureEffect)
        .Field("_signboardEffect", &JukeboxController::_signboardEffect)
        .Field("_leftFlowerEffect", &JukeboxController::_leftFlowerEffect)
        .Field("_rightFlowerEffect", &JukeboxController::_rightFlowerEffect)
        .Field("_jukeboxLightingOut", &JukeboxController::_jukeboxLightingOut)
        .Field("_jukeboxLightingOn", &JukeboxController::_jukeboxLightingOn);
    // The scroll's runtime state, such as its target index and its active elements, is not listed;
    // Awake and later frames work it out.
    registry.Add<JukeboxScroll>("JukeboxScroll")
        .Field("_sprites", &JukeboxScroll::_sprites)
        .Field("_elementPrefab", &JukeboxScroll::_elementPrefab)
        .Field("_elementsShownOnSides", &JukeboxScroll::_elementsShownOnSides)
        .Field("_elementsDistance", &JukeboxScroll::_elementsDistance)
        .Field("_centeringSpeed", &JukeboxScroll::_centeringSpeed);
}

void SetupJukebox(eng::Engine& engine) {
    RegisterJukeboxTypes(engine.Types());
}

}  // namespace Quillo
