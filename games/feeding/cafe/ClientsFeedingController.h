#pragma once
// The cafe feeding game: three animal clients come one after another; the child calls each over,
// picks a dessert and a coffee from the two machines, and the filled salver goes to the table where
// the client eats, drinks and pays. The game ends once the time is over and play has settled, or once
// the third client has left with no coin on the table; the pop-up shows a star per client gone.
//
// Delayed calls run in unscaled time unless a step says otherwise; tweens follow the time scale.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/ABaseLevel.h"
#include "games/feeding/cafe/AnimalCafeFeedingState.h"
#include "games/feeding/cafe/CafeObjects.h"

namespace Pastelle::Objects {
class AnimalFeedingBehavior;
}
namespace Pastelle::Spawners {
class FeedingClientsSpawner;
}

namespace Pastelle::Controllers {

class ClientsFeedingController : public Pastelle::Common::ABaseLevel {
public:
    // The controller of the current scene; none once it is gone.
    static inline eng::Ref<ClientsFeedingController> Instance;
    // Raised each time the camera starts to return after a client.
    static inline eng::Event<> ClientLeft;

    AnimalCafeFeedingState currStateCafe = AnimalCafeFeedingState::NONE;
    // Killed when a product is chosen and when the scene ends; the clients and the spawner push too.
    std::vector<eng::Tween> destroyableTweens;
    bool isEndOflevel = false;   // the scene state was released: a client reaching the bar gets no close-up
    bool isAllSpawned = false;   // no further client will come
    bool hasNextClient = false;  // a client is on its visit (from its spawn until it starts to leave)
    bool endOfGame = false;      // the countdown has run out
    eng::Ref<eng::GameObject> servicedClientHolder;

    // The salver at the bar (held as a handle).
    eng::GameObject* salver() const { return _salver.Get(); }
    eng::GameObject* clientHolder() const { return _clientHolder.Get(); }
    const std::vector<eng::Ref<eng::GameObject>>& avalibleSalvers() const { return _avalibleSalvers; }
    int productPivotPoint() const { return _productPivotPoint; }
    Pastelle::Spawners::FeedingClientsSpawner* spawner() const;
    // The pop-up was asked for (once).
    bool hasEnded() const { return _hasRelised; }
    int starsShown() const { return _starsShown; }

    // From the clients.
    void ChangePerspective();
    void ChangePerspectiveBack();
    void SetActiveOrdersIcons(const std::vector<eng::Vector3>& positions, std::string_view menuName,
                              std::string_view orderName);
    // The icon named exactly `orderName` in the menu the next product comes from; none when missing.
    eng::GameObject* GetOrderPos(std::string_view orderName) const;
    void ResetSalver(eng::GameObject* salver);
    void SalverChangeLayerName(eng::GameObject* salver, const std::string& layerName);
    void ResetAllChoisenProduct();
    void PushTween(const eng::Tween& tween);

    // Bound to each client's events.
    void OrderСonsumption(Pastelle::Objects::AnimalFeedingBehavior* client);
    void DisablesSelectedOrder(eng::GameObject* salver, std::string kind);

    // 3 - the visits still to come or under way, for 0..2 of them; else 0.
    int SetStarsCount() const;

    void OnDestroy() override;

    static constexpr float kMinPatienceToServe = 0.045f;

protected:
    void InitAwake() override;
    void InitStart() override;
    void OnTouchDown() override;
    void OnTouch() override {}
    void OnTouchUp() override;

private:
    template <class F>
    eng::Delegate<> Call(F&& f) {
        return Pastelle::Cafe::Bound(this, std::forward<F>(f));
    }
    eng::Tween After(float seconds, eng::Delegate<> step, eng::TimeMode clock = eng::TimeMode::Unscaled) {
        return Pastelle::Cafe::DelayedOn(*this, seconds, std::move(step), clock);
    }

    void InitSalversContainer();
    void ChoiceActiveClient();
    void SelectedProduct();
    void MakeProduct(eng::GameObject* product, bool coffee);
    void MoveProductToSalver(eng::GameObject* product);
    void LandProduct(eng::Ref<eng::GameObject> product);
    void ResetOrders(eng::GameObject* product);
    void PrepareOrderToСonsumption();
    void SetActiveListMenu(eng::GameObject* menu, bool active);
    void FadeAllOrderList();
    void ResetFade(std::vector<eng::Ref<eng::GameObject>>& icons);
    void MachineLightOff(std::string_view productName);
    void ShowSalverTutorial();
    void ShowActiveOrderTutorial();
    void ShowMenuListTutorial();
    void StopServicedTutorial();
    void Pulse(eng::GameObject* target, float targetScale, float startScale, float legSeconds);
    void OnCoinsRecievedHandler(int count);
    void IsResivedAllCoins();
    void TimeIsOverHandler();
    void EndOnce();
    void ReleseSceneState();
    void EndOfTheGame();
    void KillStack();
    Pastelle::Objects::AnimalFeedingBehavior* ActiveClient() const;

    eng::Ref<eng::GameObject> _cafeFeeding;
    eng::Ref<eng::GameObject> _productContainer;
    eng::Ref<eng::GameObject> _dessertMenuContainer;
    eng::Ref<eng::GameObject> _coffeeMenuContainer;
    eng::Ref<eng::GameObject> _trayDessertHolder;
    eng::Ref<eng::GameObject> _trayCoffeeHolder;
    eng::Ref<eng::GameObject> _coffee;
    eng::Ref<eng::GameObject> _lightDessertMachine;
    eng::Ref<eng::GameObject> _lightCoffeeMachine;
    eng::Ref<eng::GameObject> _clientsPool;
    eng::Ref<eng::GameObject> _activeSalvers;
    eng::Ref<eng::GameObject> _clientHolder;
    eng::Ref<eng::GameObject> _chairRight;
    eng::Ref<eng::GameObject> _leftTableCloth;

    std::vector<eng::Ref<eng::GameObject>> _assortmentProducts;
    std::vector<eng::Ref<eng::GameObject>> _avalibleSalvers;
    eng::Ref<eng::GameObject> _salver;
    eng::Ref<eng::GameObject> _selectedProduct;
    int _productPivotPoint = 0;
    bool _coffeeMachineIsChoice = false;
    std::vector<eng::Ref<eng::GameObject>> _activeIconsDessert;
    std::vector<eng::Ref<eng::GameObject>> _activeIconsCoffee;
    std::vector<eng::Collider2D*> _menuColliders;  // a menu's colliders while it is switched
    bool _showSalverTutorial = true;
    float _startPosDessertMachine = 0;
    float _startPosCoffeetMachine = 0;
    eng::Tween _tweenCallback;
    bool _hasRelised = false;
    bool _subscribed = false;
    int _starsShown = -1;
};

}  // namespace Pastelle::Controllers
