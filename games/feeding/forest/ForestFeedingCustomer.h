#pragma once
// One customer of the forest feeding game, a component on the body (the first child of the
// customer's root). A visit: it walks from a start point to a seat on the rug, shows its order (one
// food, one juice) in a wish cloud with a patience bar and waits; it eats from a handed tray, pays
// when at least half was right and walks back; out of patience, or after an all-wrong tray, it walks
// back sad. Back at its start point it is ready for another visit.
//
// Its animation clips call StartСhompingSound (a Cyrillic С), EndChompingSound and StartDrinkingSound.
// Its delayed calls run in unscaled time; none of its tweens is on the controller's stack.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/feeding/forest/ForestFeedingTypes.h"

class ForestController;
class ForestFeedingTray;

class ForestFeedingCustomer : public eng::Component {
public:
    // Scene data.
    eng::Ref<ForestController> _controller;

    void InitCustomer();
    void StartCustomer(eng::GameObject* startPoint, eng::GameObject* endPoint);
    void ForestCharUpdate();
    void HideProgressBar();
    void HideIndicators();
    void PayForOrder();

    // The ordered cloud items: the food, then the juice.
    const std::vector<eng::Ref<eng::GameObject>>& GetCustomerOrderList() const { return _order; }
    float GetCustomerReward() const { return _customerReward; }
    void SetCustomerReward(float reward) { _customerReward = reward; }
    ForestFeedingTray* GetCustomersTray() const { return _customersTray; }
    void SetCustomersTray(ForestFeedingTray* tray) { _customersTray = tray; }
    void ConfirmRecievingOrder() { recievedOrder = true; }

    // Animation events (names fixed by the clips).
    void StartСhompingSound();
    void EndChompingSound();
    void StartDrinkingSound();

    eng::Animator* customerAnimator() const { return _customerAnimator.Get(); }
    // The root object, which walks.
    eng::GameObject* customer() const { return _customer.Get(); }
    eng::GameObject* body() const { return &const_cast<ForestFeedingCustomer*>(this)->gameObject(); }
    eng::GameObject* activeFood() const { return _activeFood.Get(); }
    eng::GameObject* activeDrink() const { return _activeDrink.Get(); }
    eng::GameObject* startPoint() const { return _startpoint.Get(); }
    eng::GameObject* targetPoint() const { return _targetpoint.Get(); }
    eng::GameObject* helperCloud() const { return _helperCloud.Get(); }
    eng::GameObject* progressFill() const { return _waitingProgressBar.Get(); }
    float duration() const { return _duration; }
    float maxPatience() const { return _maxPatience; }

    CustomerForestState state = CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START;
    float _patienceAmount = 0;
    bool recievedOrder = false;

private:
    void SetParametersBeforeWalk(eng::Vector3 target);
    void FlipObject();
    void BarAndCloudPosController(eng::Vector3 seatLocal);
    void FlipCloudAndBar();
    void MoveToRug();
    void Seated();
    void UpdatePatience();
    void DecreesePatience();
    void SuccessfulOrder();
    void CharServedFailed();
    // Back to the start point; a happy walk-out asks for the next customer at once.
    void WalkBack(bool footsteps, bool happy);
    void InitCostumAssortment();
    void Trigger(std::string_view name);
    float ClipLength(std::string_view clip) const;

    std::vector<eng::Ref<eng::GameObject>> _order;
    eng::Ref<eng::Animator> _customerAnimator;
    eng::Ref<eng::GameObject> _customer;
    eng::Ref<eng::GameObject> _waitingProgressBar;
    eng::Ref<eng::GameObject> _helperCloud;
    eng::Ref<eng::GameObject> _foodcontainer, _drinkcontainer;
    eng::Ref<eng::GameObject> _startpoint, _targetpoint;
    eng::Ref<eng::GameObject> _activeFood, _activeDrink;
    ForestFeedingTray* _customersTray = nullptr;  // owned by the controller
    std::vector<eng::Ref<eng::GameObject>> _assortmentFood, _assortmentDrink;
    float _speed = 4;
    float _duration = 0;
    float _customerReward = 0;
    float _maxPatience = 0.71f;
    float _deltaDecrementOfPatience = 0.0007f;
    float _multiplayerTime = 50;
};
