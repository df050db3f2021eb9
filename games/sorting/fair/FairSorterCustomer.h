#pragma once
// One customer of the fair cake stall: walks to the counter, wishes for a cake drawn in its thought
// bubble and, 2.2 s later, sends the game to the kitchen; back from the kitchen it waits at the
// counter for its cake, rejoices, walks off and frees the counter. A plain object wrapped around its
// figure in the scene and owned by the order scene's controller; its timed steps go on the
// controller's stack, so they end with the scene.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "games/sorting/beach/BeachSorterState.h"
#include "games/sorting/fair/FairSorterOrder.h"

class FairSorterController;
namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

class FairSorterCustomer {
public:
    static constexpr float kWalkSpeed = 4;     // world units a second
    static constexpr float kToCooking = 2.2f;  // seconds of game time from the order to the kitchen
    static constexpr const char* kEmployed = "_employed";

    // `customer` is the figure (held as a handle); its bubble starts hidden.
    FairSorterCustomer(eng::GameObject& customer, FairSorterController& controller);
    FairSorterCustomer(const FairSorterCustomer&) = delete;
    FairSorterCustomer& operator=(const FairSorterCustomer&) = delete;

    CustomerBeachState State() const { return _state; }
    // Stores the state and raises OnStateChangedEvent with it, inside this call.
    void State(CustomerBeachState state);
    void SetCustomerState(CustomerBeachState state) { State(state); }

    // The figure's name in lower case (empty once the figure is gone); the controller stores it so
    // that the same customer is found again after the kitchen. Made once, with the customer.
    const std::string& GetCustomerName() const;
    // The same name as one shared text, the very one each visit stores in the scene-to-scene buffer.
    const std::shared_ptr<std::string>& SharedCustomerName() const { return _name; }
    eng::Transform& GerCustomerTransform() const;
    eng::GameObject* Figure() const { return _customer.Get(); }

    // Stores the points and takes the counter; a counter already taken throws
    // std::logic_error("Point already employed").
    void StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint, eng::GameObject* endPoint);
    // A move of the figure to the counter over `time` seconds (the default ease).
    eng::Tween MoveToFinalPoint(float time);
    // Puts `transformObject` at `fromPoint` and moves it straight to `toPoint` at `speed` (linear).
    eng::Tween MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint, eng::Transform& transformObject,
                           float speed);

    // The bubble: shown bubble by bubble, each over `time`; hidden after 1.2 s.
    void ShowCloud(float time);
    void HideCloud();
    // A random order (three cream layers and a top with the next print of the shared bag), stored in
    // the scene-to-scene buffer.
    std::shared_ptr<FairSorterOrder> ChoiseFood();
    void SetOrder(std::shared_ptr<FairSorterOrder> order) { _order = std::move(order); }
    const std::shared_ptr<FairSorterOrder>& Order() const { return _order; }
    // Dresses the bubble's cake from `order`, transparent at once, faded in over `fadeTime` after `delay`.
    void ShowFood(const FairSorterOrder& order, float delay, float fadeTime);
    void SetToIdle();

    // The run-wide bag of prints back to its first pass (a new run of the game).
    static void ResetForNewRun();

    eng::Event<CustomerBeachState> OnStateChangedEvent;

private:
    void OnStateChanged(CustomerBeachState state);
    void ReceiveOrder();
    void GoToCooking();
    void Push(eng::Tween tween);
    eng::Tween Later(float seconds, eng::Delegate<> step, eng::TimeMode clock = eng::TimeMode::Unscaled);
    void CloudStep(int bubble, float time);
    void FreeCounter();

    eng::Ref<eng::GameObject> _customer;
    eng::Ref<eng::GameObject> _cake;
    eng::Ref<eng::GameObject> _cloud;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _endPoint;
    eng::Ref<eng::Animator> _customerAnimator;
    eng::Sequence _cloudSequence;
    std::shared_ptr<FairSorterOrder> _order;
    std::shared_ptr<std::string> _name;
    CustomerBeachState _state = CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START;
    FairSorterController& _controller;
};
