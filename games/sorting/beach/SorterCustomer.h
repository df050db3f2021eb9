#pragma once
// One customer of the beach ice-cream bar: walks from the start point to the counter, shows an order
// of four cone parts in a thought bubble, waits to be served, then dances with the cone to its song,
// walks to the end point and is put back at the start. A plain object owned by the scene controller;
// every timed step goes on the controller's tween stack, so it ends with the scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "games/sorting/beach/BeachSorterState.h"

class BeachSorterController;
class SorterBar;
namespace eng {
class Animator;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng

class SorterCustomer {
public:
    static constexpr float kWalkSpeed = 4;  // world units a second

    // `customer` is the figure; its bubble starts hidden.
    SorterCustomer(BeachSorterController& controller, eng::GameObject& customer);
    SorterCustomer(const SorterCustomer&) = delete;
    SorterCustomer& operator=(const SorterCustomer&) = delete;

    // Takes the counter (the final point) and walks there. A counter already taken is refused:
    // false and the error "Point already employed".
    bool StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint, eng::GameObject* endPoint,
                       Dance dance);

    CustomerBeachState State() const { return _state; }
    // Stores the state, then raises OnStateChangedEvent with it.
    void State(CustomerBeachState state);
    CustomerBeachState GetCustomerState() const { return _state; }

    bool IsOrderAnounced() const { return _isOrderAnounced; }
    void IsOrderAnounced(bool value) { _isOrderAnounced = value; }

    void SetSorterBar(SorterBar* sorterBar) { _sorterBar = sorterBar; }
    SorterBar* GetSorterBar() const { return _sorterBar; }

    // The order voice of the customer's dance.
    std::string GetIceCreamSoundByDanceName() const;
    // The dance trigger (and animation clip) of `dance`; stores the dance's song in songForDance.
    std::string_view GetDanceAnimByName(Dance dance);
    // The three names a dance fixes; empty for a value that is no dance.
    static std::string_view OrderVoiceOf(Dance dance);
    static std::string_view DanceTriggerOf(Dance dance);
    static std::string_view SongOf(Dance dance);

    // The walk along the counter: to `toPoint` in x at `speed`.
    void MoveToPoint(float toPoint, float speed);
    // Puts the object at `fromPoint` and moves it straight to `toPoint` at `speed` (linear).
    eng::Tween MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint, eng::Transform& transformObject,
                           float speed);

    // One variant name per cone part, wafer, ball, jam, decor; the bar order reads the same list.
    std::vector<std::string>& GetOrder() { return _order; }
    eng::Transform& GerCustomerTransform() const;
    eng::GameObject* Figure() const { return _customer.Get(); }
    Dance CurrentDance() const { return _dance; }
    const std::string& songForDance() const { return _songForDance; }

    static void RaiseOrder(eng::Transform& objectTransform, int raiseDelta);

    eng::Event<CustomerBeachState> OnStateChangedEvent;

private:
    void OnStateChangedHandler(CustomerBeachState state);
    void ChoiseFood();
    void ShowFood();
    void HideFood();
    void ShowCloud();
    void HideCloud();
    void DanceStep();
    void WalkOut(bool withCone);
    eng::SpriteRenderer* CloudSprite(int index) const;
    void Push(eng::Tween tween);

    BeachSorterController& _controller;
    eng::Ref<eng::GameObject> _customer;
    eng::Ref<eng::GameObject> _food;
    eng::Ref<eng::GameObject> _cloud;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _endPoint;
    Dance _dance = Dance::ROCKNROLL;
    eng::Ref<eng::Animator> _customerAnimator;
    SorterBar* _sorterBar = nullptr;
    eng::Sequence _cloudSequence;
    std::vector<std::string> _order;
    bool _isOrderAnounced = false;
    CustomerBeachState _state = CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START;
    std::string _songForDance;
    // The bubble sprites' scales as set in the scene: every show grows them back to exactly these.
    std::vector<eng::Vector3> _cloudScales;
};
