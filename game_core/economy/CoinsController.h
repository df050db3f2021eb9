#pragma once
// The child's coin balance, kept in the stored settings. It only ever grows: every coin that reaches
// the wallet adds one.
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

class CoinsController {
public:
    using OnCoinsCountChanged = eng::Delegate<int>;

    static constexpr std::string_view PREFERENCES_COINS = "coins_count";

    // Raised with the new balance after every change.
    static inline eng::Event<int> OnCoinsCountChangedEvent;

    // The balance; loaded from the stored settings on first use (nothing stored: 0).
    static int GetCoins();
    // Stores the balance (written to disk with the next save of the stored settings).
    static void SetCoins(int coins);
    // Adds to the balance; a sum beyond the range of int stays at the largest int.
    static void ReceiveCoins(int coinsReceived);

    // Forgets the loaded balance: the next use reads the stored settings again.
    static void ResetForNewRun();

private:
    static void EnsureLoaded();

    static inline bool loaded_ = false;
    static inline int _coins = 0;
    static constexpr int _defaultCoins = 0;
};
