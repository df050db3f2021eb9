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
#include "game_core/scenes/BufferController.h"

namespace Quillo {

namespace {

void ResetRunState() {
    DataController::ResetForNewRun();
    AgeController::ResetForNewRun();
    BufferController::ResetForNewRun();
    Pastelle::Settings::CafeSettings::ResetForNewRun();
    CoinsController::ResetForNewRun();
    TimeController::ResetForNewRun();
    MoneyController::ResetForNewRun();
}

}  // namespace

void RegisterGameCoreTypes(eng::Registry& r) {
    r.Add<TimeController>("TimeController", {.fullName = "TimeController", .onePerObject = true})
        .Field("transform", &TimeController::dial)
        .Field("arrow", &TimeController::arrow)
        .Field("_mainObject", &TimeController::_mainObject);
    r.Add<MoneyController>("MoneyController", {.fullName = "MoneyController", .onePerObject = true})
        .Field("_coinsCountDisplay", &MoneyController::_coinsCountDisplay)
        .Field("_coinPrefab", &MoneyController::_coinPrefab)
        .Field("_jumpingCoinAmount", &MoneyController::_jumpingCoinAmount)
        .Field("_coinSpeed", &MoneyController::_coinSpeed)
        .Field("_coinsRectTransform", &MoneyController::_coinsRectTransform)
        .Field("_randomRangeCoinPosition", &MoneyController::_randomRangeCoinPosition)
        .Field("_moneyWindow", &MoneyController::_moneyWindow);
    r.Add<EconomySandbox>("EconomySandbox", {.fullName = "EconomySandbox"})
        .Field("countSeconds", &EconomySandbox::countSeconds)
        .Field("tableCoins", &EconomySandbox::tableCoins)
        .Field("walletCoins", &EconomySandbox::walletCoins)
        .Field("fivePlus", &EconomySandbox::fivePlus);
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
