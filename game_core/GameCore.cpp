#include "game_core/GameCore.h"

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/BackButtonController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/scenes/EffectHandler.h"

namespace Quillo {

namespace {

void ResetRunState() {
    DataController::ResetForNewRun();
    AgeController::ResetForNewRun();
    BufferController::ResetForNewRun();
    Pastelle::Settings::CafeSettings::ResetForNewRun();
    BackButtonController::ResetForNewRun();
}

}  // namespace

void RegisterGameCoreTypes(eng::Registry& registry) {
    registry.Add<BaseSceneController>("BaseSceneController");
    registry.Add<EffectHandler>("EffectHandler")
        .Field("mousePress", &EffectHandler::mousePress)
        .Field("mouseDrag", &EffectHandler::mouseDrag)
        .Field("mouseRelease", &EffectHandler::mouseRelease);
    registry.Add<BackButtonController>("BackButtonController")
        .Field("_backButton", &BackButtonController::_backButton)
        .Field("_homeSprite", &BackButtonController::_homeSprite)
        .Field("_backSprite", &BackButtonController::_backSprite)
        .Field("developmentScenes", &BackButtonController::developmentScenes)
        .Method("Hide", &BackButtonController::Hide)
        .Method("Show", &BackButtonController::Show);
}

void SetupGameCore(eng::Engine& engine) {
    RegisterGameCoreTypes(engine.Types());
    ResetRunState();
    OnRunEnd(engine, &ResetRunState);
    // The notice comes after the new scene's creation step, where it reads its entries, and before
    // its first frame.
    engine.Scenes().sceneLoaded.Add(&BufferController::OnSceneChangedHandler);
}

}  // namespace Quillo
