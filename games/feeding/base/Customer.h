#pragma once
// One customer of the generic feeding scene, wrapped around one character: sent to a free seat, it
// sits down, orders one or two foods in a wish cloud and waits 15 s of real time; given a tray it eats
// the foods last-in first-out, records how well the order was met, pays and walks back; unserved it
// gives up and walks back. Then it frees its seat and is ready again. A plain object owned by the
// scene controller, which calls its step every frame.
//
// The character: a 2D collider on its root (on only while it waits at its seat), child 0 the
// animated body with the hand at "character/Telo/Ruka_2/hand", child 2 the cloud group (child 0 the
// cloud with its main, middle and small sprites; child 1, child 0 the holder of one icon per food
// kind, in food-index order, named like the kinds).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "games/feeding/base/FeedingTypes.h"
#include "games/feeding/base/Tray.h"

namespace eng {
class Animator;
class Collider2D;
class GameObject;
class Transform;
}  // namespace eng

namespace Feeding {

template <class EnumFood>
class Customer {
public:
    static constexpr float kPatience = 15;      // seconds of real time at the seat
    static constexpr float kIconSpacing = 0.75f;  // local units between the icons of an order

    Customer(BaseFeedingController<EnumFood>& controller, eng::GameObject& customer);
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;

    // Takes the seat and sets off. A seat already taken is refused: false and the error "Point
    // already employed".
    bool StartCustomer(eng::GameObject& startPoint, eng::GameObject& finalPoint, float speed);
    // The tray handed over: put down at the seat, then eaten.
    void ReceiveOrder(Tray<EnumFood>& trayReceived);
    // The per-frame step; acts only when the customer was started, gave up or got back.
    void Step();

    CustomerState GetState() const { return state; }
    eng::GameObject* customer() const { return _customer.Get(); }
    eng::Collider2D* Collider() const;
    // The kinds ordered with their icons; empty while walking in.
    const std::vector<std::pair<EnumFood, eng::Ref<eng::GameObject>>>& orderedFood() const {
        return _orderedFood;
    }
    int OrderSize() const { return static_cast<int>(_orderedFood.size()); }
    bool HasOrdered(EnumFood kind) const;
    eng::GameObject* startPoint() const { return _startPoint.Get(); }
    eng::GameObject* finalPoint() const { return _finalPoint.Get(); }
    // The patience call is pending.
    bool IsWaitingForFood() const { return _waitingForFood.IsActive(); }

    // Adds the delta to the sorting order of every sprite of the subtree.
    static void RaiseOrder(eng::Transform& objectTransform, int raiseDelta);

    CustomerState state = CustomerState::STATE_CUSTOMER_IS_READY_TO_START;

private:
    void WalkToSeat();
    void OnSeated();
    void ChooseOrder();
    void ShowCloud();
    void HideCloud();
    void ShowIcons();
    void HideIcons();
    void OnPatienceOver();
    void CheckAndTakeFood(Tray<EnumFood>* trayReceived);
    void OnAllFoodEaten();
    void Praise(int matched);
    void MoveCustomerToExit();
    void Reset();
    void SetMirrored(bool mirrored);
    void SetCollider(bool enabled);
    eng::GameObject* CloudPart(int index) const;
    void Keep(eng::Tween tween);

    BaseFeedingController<EnumFood>& _controller;
    eng::Ref<eng::GameObject> _customer;
    eng::Ref<eng::GameObject> _cloud;
    eng::Ref<eng::GameObject> _food;  // the icon holder
    eng::Ref<eng::GameObject> _hand;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint;
    eng::Ref<eng::GameObject> _trayTablePoint;
    eng::Ref<eng::Animator> _animator;
    std::vector<std::pair<EnumFood, eng::Ref<eng::GameObject>>> _orderedFood;
    std::vector<Food<EnumFood>> _foodReceived;
    eng::Sequence _cloudSequence;
    eng::Tween _waitingForFood;
    float _speed = 4;
};

}  // namespace Feeding
