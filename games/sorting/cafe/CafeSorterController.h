#pragma once
// The pizza delivery scene of the cafe: clients come to the counter and wish a pizza, the game goes
// to the kitchen to make it and comes back; the cook bakes it and packs it, the child hands the box
// to the client (a tap for the youngest, a drag for the others), who thanks, pays 2 coins and walks
// out. One 190 s countdown runs across both scenes. The end becomes pending at time over (in either
// scene) or at the third walk-out and comes at the next coin event with no coin on the table; the
// pop-up shows a star per pizza delivered and pays nothing itself.
//
// The two scenes share their state only through `CafeSettings`.
// Delayed calls run in unscaled time unless a step says otherwise; tweens follow the time scale.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/ABaseLevel.h"
#include "game_core/tutorial/FingerTutorial.h"

namespace Pastelle::Spawners {
class CafeSorterSpawner;
}

namespace Pastelle::Controllers {

class CafeSorterController : public Pastelle::Common::ABaseLevel {
public:
    static constexpr int kCountdownSeconds = 190;
    static constexpr int kPizzasInGame = 3;

    // The controller of the loaded scene; none once it is gone.
    static inline eng::Ref<CafeSorterController> Instance;

    // Set by the client when it has announced its order: the scene is left for the kitchen.
    bool startCoockingScene = false;
    // The switch to the kitchen waits until no coin lies on the table.
    bool waitForCoinsCollected = false;
    // Set by the spawner: the scene started without a pending order.
    bool firstClient = false;
    // Particle effects switched by the cook's animation events.
    eng::Ref<eng::GameObject> steanOnStoove;  // "stove/stove_anim/steam"
    eng::Ref<eng::GameObject> steam;          // "char_tovik_cook/Telo/Ruka_2/lopata/steam"

    // Handlers of the timer's and the wallet's events.
    void TimeIsOverHandler();
    void MoneyRecieveHandler(int count);

    // What tests and scripted players read.
    bool isMovePizzaToClient() const { return _isMovePizzaToClient; }
    bool packageTargetReached() const { return _packageTargetReached; }
    bool hasEnded() const { return _hasEnded; }
    int baked() const { return _bakingRow; }  // the last baking-chain row started (0: none yet)
    const std::string& thanksSound() const { return _thanksSound; }
    eng::GameObject* pizzaPack() const { return _pizzaPack.Get(); }
    Pastelle::Spawners::CafeSorterSpawner* spawner() const;
    bool tapMode() const { return _swipeOff; }

    void OnDestroy() override;

protected:
    void InitAwake() override;
    void InitStart() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    void InitServicedClient(eng::GameObject* client);
    void CookPizza(const std::string& pizzaName);
    void BakingRow(int row);
    void PackageReady();
    void MovePackagePizzaToClient();
    void OnPackageDrag();
    void CheckPizzaPos();
    void MovePizzaToBack();
    void PizzaReachedTarget(eng::GameObject* box);
    void WalkOut(eng::Ref<eng::GameObject> client);
    void EndOfTheGame();
    void DestroyTimer();
    void KillPackPulse();
    void Push(const eng::Tween& tween) { _destroyableTweens.push_back(tween); }
    eng::GameObject* WaitingClient() const;
    eng::GameObject* PackCarrier() const;

    eng::Ref<eng::GameObject> _clientsPool;
    eng::Ref<eng::GameObject> _pizzaPlaceHolder;
    eng::Ref<eng::GameObject> _pizzaPack;
    eng::Ref<eng::GameObject> _servicedClient;
    eng::Ref<eng::GameObject> _stove;
    eng::Ref<eng::GameObject> _cooker;
    eng::Ref<Pastelle::Spawners::CafeSorterSpawner> _spawner;
    std::vector<eng::Ref<eng::GameObject>> _pizzaContainer;
    std::unique_ptr<Quillo_Tutorials::FingerTutorial> _finger;
    bool _swipeOff = false;
    bool _packageTargetReached = false;
    bool _hasDestroyedTimer = false;
    bool _isMovePizzaToClient = false;
    bool _hasEnded = false;
    bool _subscribed = false;
    std::string _thanksSound;
    std::vector<eng::Tween> _destroyableTweens;
    eng::Tween _pizzaPackHelperTween;

    // The baking chain's clip lengths, read once by name (0 for a missing clip).
    struct ClipLengths {
        float stoveOpen = 0, stoveClose = 0, cockingPizza = 0;
        float getPizzaOnShovel = 0, hideShovel = 0, pizzaToOven = 0, pizzaFromOven = 0, pizzaToPack = 0;
        float openPack = 0, closePack = 0;
    } _clips;
    int _bakingRow = 0;
};

}  // namespace Pastelle::Controllers
