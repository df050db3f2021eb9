#include "game_core/GameCore.h"

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/EconomySandbox.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/BackButtonController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/tutorial/Finger.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerUtils.h"
#include "game_core/tutorial/Test.h"

#include "game_core/scenes/EffectHandler.h"

namespace Quillo {

namespace {

void ResetRunState() {
    DataController::ResetForNewRun();
    AgeController::ResetForNewRun();
    BufferController::ResetForNewRun();
    Pastelle::Settings::CafeSettings::ResetForNewRun();
    Quillo_Tutorials::FingerManager::ResetForNewRun();
    Quillo_Tutorials::FingerUtils::ResetForNewRun();
    CoinsController::ResetForNewRun();
    TimeController::ResetForNewRun();
    MoneyController::ResetForNewRun();

    BackButtonController::ResetForNewRun();
}

}  // namespace

void RegisterGameCoreTypes(eng::Registry& registry) {
    registry.Add<Quillo_Tutorials::Finger>("Finger", {.fullName = "Quillo_Tutorials.Finger"})
        .Field("skeleton", &Quillo_Tutorials::Finger::skeleton);
    registry.Add<Test>("Test", {.fullName = "Test"})
        .Field("array", &Test::array)
        .Field("array2", &Test::array2)
        .Field("array3", &Test::array3);
    registry.Add<TimeController>("TimeController", {.fullName = "TimeController", .onePerObject = true})
        .Field("transform", &TimeController::dial)
        .Field("arrow", &TimeController::arrow)
        .Field("_mainObject", &TimeController::_mainObject);
    registry.Add<MoneyController>("MoneyController", {.fullName = "MoneyController", .onePerObject = true})
        .Field("_coinsCountDisplay", &MoneyController::_coinsCountDisplay)
        .Field("_coinPrefab", &MoneyController::_coinPrefab)
        .Field("_jumpingCoinAmount", &MoneyController::_jumpingCoinAmount)
        .Field("_coinSpeed", &MoneyController::_coinSpeed)
        .Field("_coinsRectTransform", &MoneyController::_coinsRectTransform)
        .Field("_randomRangeCoinPosition", &MoneyController::_randomRangeCoinPosition)
        .Field("_moneyWindow", &MoneyController::_moneyWindow);
    registry.Add<EconomySandbox>("EconomySandbox", {.fullName = "EconomySandbox"})
        .Field("countSeconds", &EconomySandbox::countSeconds)
        .Field("tableCoins", &EconomySandbox::tableCoins)
        .Field("walletCoins", &EconomySandbox::walletCoins)
        .Field("fivePlus", &EconomySandbox::fivePlus);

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
