#include "app/GameSetup.h"

#include "engine/Engine.h"

namespace quillo {

void SetupGame(eng::Engine& engine) {
    (void)engine;
    // One line per layer, lowest first, e.g. RegisterFrameworkTypes(engine.Types());
}

}  // namespace quillo
