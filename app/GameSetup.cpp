#include "app/GameSetup.h"

#include "engine/Engine.h"
#include "audio/Audio.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"

namespace quillo {

void SetupGame(eng::Engine& engine) {
    // One line per layer, lowest first.
    Quillo::SetupFramework(engine);
    Quillo::SetupAudio(engine);
    Quillo::SetupGameCore(engine);
}

}  // namespace quillo
