/*
 * Caches the coin balance in static members and writes each new balance through to the stored
 * settings. Reading and changing both go through EnsureLoaded, so the settings are read once until
 * ResetForNewRun drops the cache. ReceiveCoins only works out the sum; SetCoins stores it and then
 * raises the event.
 */
#include "game_core/economy/CoinsController.h"

#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"

void CoinsController::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const int stored = eng::Engine::Current().Settings().GetInt(PREFERENCES_COINS, _defaultCoins);
    // The balance is only ever increased, so a negative one is damage, not a debt.
    if (stored < 0) {
        eng::Log::Error("CoinsController: stored " + std::string(PREFERENCES_COINS) + " is " +
                        std::to_string(stored) + ", which is no balance; using 0");
        _coins = _defaultCoins;
        return;
    }
    _coins = stored;
}

int CoinsController::GetCoins() {
    EnsureLoaded();
    return _coins;
}

void CoinsController::SetCoins(int coins) {
    EnsureLoaded();
    _coins = coins;
    eng::Engine::Current().Settings().SetInt(PREFERENCES_COINS, coins);
    if (!OnCoinsCountChangedEvent.Empty()) OnCoinsCountChangedEvent.Raise(coins);
}

void CoinsController::ReceiveCoins(int coinsReceived) {
    EnsureLoaded();
    // Added in a wider type, so 2147483647 + 1 can be seen to overflow and be held at 2147483647.
    const long long sum = static_cast<long long>(_coins) + coinsReceived;
    const long long top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    SetCoins(static_cast<int>(sum > top ? top : sum < bottom ? bottom : sum));
}

void CoinsController::ResetForNewRun() {
    loaded_ = false;
    _coins = _defaultCoins;
    OnCoinsCountChangedEvent.Clear();
}
