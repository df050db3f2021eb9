#pragma once
// The controller of the economy sandbox scene, where the dial and the wallet can be watched on their
// own: a count starts, coins fly into the wallet and onto the table to be tapped, and what is left
// on the table is collected once the time is over.
#include "engine/scene/Component.h"

class EconomySandbox : public eng::Component {
public:
    int countSeconds = 10;
    int tableCoins = 3;   // put on the table, to be tapped
    int walletCoins = 2;  // sent straight to the wallet
    // Plays as a five-plus child (the coins wait on the table) and puts the stored age back on leaving.
    bool fivePlus = true;

    void Start() override;
    void OnDestroy() override;

private:
    void OnTimeIsOver();

    int previousAge_ = -1;
};
