#include "game_core/GameCore.h"

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/BufferController.h"

namespace Quillo {

namespace {

void ResetRunState() {
    DataController::ResetForNewRun();
    AgeController::ResetForNewRun();
    BufferController::ResetForNewRun();
    Pastelle::Settings::CafeSettings::ResetForNewRun();
}

}  // namespace

// The stores, bags and helpers built so far are not components.
void RegisterGameCoreTypes(eng::Registry&) {}

void SetupGameCore(eng::Engine& engine) {
    RegisterGameCoreTypes(engine.Types());
    ResetRunState();
    OnRunEnd(engine, &ResetRunState);
    // The notice comes after the new scene's creation step, where it reads its entries, and before
    // its first frame.
    engine.Scenes().sceneLoaded.Add(&BufferController::OnSceneChangedHandler);
}

}  // namespace Quillo
