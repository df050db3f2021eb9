#include "games/jukebox/Jukebox.h"

#include "engine/Engine.h"
#include "games/jukebox/JukeboxButtonsController.h"

namespace Quillo {

void RegisterJukeboxTypes(eng::Registry& registry) {
    registry.Add<JukeboxButtonsController>("JukeboxButtonsController")
        .Field("_activeButtonImages", &JukeboxButtonsController::_activeButtonImages)
        .Field("_inactiveButtonImages", &JukeboxButtonsController::_inactiveButtonImages)
        .Field("_activeButtonBackground", &JukeboxButtonsController::_activeButtonBackground)
        .Field("_inactiveButtonBackground", &JukeboxButtonsController::_inactiveButtonBackground);
}

void SetupJukebox(eng::Engine& engine) {
    RegisterJukeboxTypes(engine.Types());
}

}  // namespace Quillo
