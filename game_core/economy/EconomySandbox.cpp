/*
 * Start sets the age, shows the dial, begins the count and then sends coins through the wallet.
 * When the time is over the count stops and the settings are saved. OnDestroy unhooks the handler,
 * hides dial and wallet and restores the age.
 */
#include "game_core/economy/EconomySandbox.h"

#include "engine/Engine.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/progress/AgeController.h"

namespace {
// Where the games place the dial and slide it in from.
constexpr eng::Vector3 kTimerOut{553, 220, 0};
constexpr eng::Vector3 kTimerIn{553, -12, 0};
}  // namespace

void EconomySandbox::Start() {
    if (fivePlus) {
        // Read before SetAge replaces it; -1 means there is nothing to restore.
        previousAge_ = AgeController::AgeStored();
        AgeController::SetAge(Age::AGE_FIVE_PLUS);
    }
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerOut, false);
    timer->ShowTimer(kTimerIn, 0.5f);
    timer->StartCount(countSeconds);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &EconomySandbox::OnTimeIsOver));

    MoneyController* wallet = MoneyController::Instance();
    // Must come before ShowMoneyWindow, which slides to the end position stored here.
    wallet->ActivateMoneyController();
    wallet->ShowMoneyWindow();
    wallet->ReceiveMoney({-4, 2, 0}, walletCoins);
    wallet->PutCoinOnTable({0, 3, 0}, {0, -2, 0}, tableCoins, nullptr, 2, "Foreground", 10, false);
}

void EconomySandbox::OnTimeIsOver() {
    TimeController::Instance()->StopCount();
    // Stored now, so the balance is on disk however the run ends.
    eng::Engine::Current().Settings().Save();
}

void EconomySandbox::OnDestroy() {
    // InstanceIfMade avoids creating a dial just to shut it down.
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->TimeIsOverEvent.Remove(eng::Bind(this, &EconomySandbox::OnTimeIsOver));
        timer->StopCount();
        timer->DeactivateTimer();
    }
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    if (previousAge_ >= 0 && AgeController::IsMember(previousAge_))
        AgeController::SetAge(static_cast<Age>(previousAge_));
}
