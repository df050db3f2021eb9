/*
 * Registers the whole game with one engine by calling each layer's set-up in turn, framework first
 * and services last.
 */
#include "app/GameSetup.h"

#include "audio/Audio.h"
#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"
#include "games/feeding/Feeding.h"
#include "games/finding/Finding.h"
#include "games/jukebox/Jukebox.h"
#include "games/sorting/Sorting.h"
#include "services/Services.h"

namespace quillo {

void SetupGame(eng::Engine& engine) {
    // One line per layer, lowest first.
    Quillo::SetupFramework(engine);
    // Needs the framework first: audio's set-up hands its callbacks to the framework's run-end
    // hook, hidden menu and store reloads.
    Quillo::SetupAudio(engine);
    Quillo::SetupGameCore(engine);
    Quillo::SetupJukebox(engine);
    Quillo::SetupFeeding(engine);
    Quillo::SetupSorting(engine);
    Quillo::SetupFinding(engine);
    Quillo::SetupServices(engine);
}

}  // namespace quillo
