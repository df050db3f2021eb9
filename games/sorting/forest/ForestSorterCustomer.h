#pragma once
// One animal customer of the forest barbecue: walks from the start point to the counter talking,
// shows its order (a sauce and skewer pieces) in a thought cloud, waits while the child prepares the
// skewer at the grill, laughs when it gets it and walks off to the after-service point. A plain
// object owned by the scene controller and stepped by it every frame; its state is polled by the
// controller and written by the grill. Its timed steps are linked to the controller's object, so they
// end with the scene; delayed calls run in unscaled time.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/sorting/forest/ForestSorterTypes.h"

class ForestSorterController;
namespace eng {
class Animator;
class Collider2D;
class Transform;
}  // namespace eng

class ForestSorterCustomer {
public:
    static constexpr float kWalkSpeed = 4;       // world units a second
    static constexpr int kRaiseOrder = 20;       // sorting orders the character is drawn above its scene value
    static constexpr float kCloudStep = 0.25f;   // seconds per cloud part as it shows

    // `customer` is the character's root; its cloud is hidden at once.
    ForestSorterCustomer(ForestSorterController& controller, eng::GameObject& customer);
    ForestSorterCustomer(const ForestSorterCustomer&) = delete;
    ForestSorterCustomer& operator=(const ForestSorterCustomer&) = delete;

    // Marks the counter place (the final point) taken and sends the customer there. A place already
    // taken throws std::runtime_error "Point already employed".
    void StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint, eng::GameObject* afterServicePoint);
    // The per-frame step: each state that starts work switches to NONE first, so it runs once.
    void UpdateCustomer();

    void ShowCloud();
    void HideCloud();
    // The order: the controller's next sauce, then one piece per skewer slot of the order picture (a
    // piece named with "2" covers its slot and the next).
    void ChoiseFood();
    void ShowFood();
    void HideFood();

    // Adds `raiseDelta` to the sorting order of every sprite in the subtree.
    static void RaiseOrder(eng::GameObject* object, int raiseDelta);
    // Puts the object at `fromPoint` and returns a linear move to `toPoint` taking distance / speed
    // seconds (game time). A move still running on this customer is killed first.
    eng::Tween MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint, eng::Transform& transformObject, float speed);

    ForestSorterCustomerState GetCustomerState() const { return _customerState; }
    void SetCustomerState(ForestSorterCustomerState state) { _customerState = state; }
    // The live order, shared with the grill: the sauce first, then the pieces still to put on.
    std::vector<std::string>& GetOrder() { return _order; }
    const std::vector<std::string>& GetOrder() const { return _order; }
    bool GetIsMadeOrder() const { return _madeOrder; }
    void SetIsMadeOrder(bool made) { _madeOrder = made; }
    eng::GameObject* GetCustomerTransform() const { return _customer.Get(); }
    eng::Collider2D* collider() const;
    eng::Animator* customerAnimator() const { return _customerAnimator.Get(); }
    eng::GameObject* cloud() const { return _cloud.Get(); }
    eng::GameObject* food() const { return _food.Get(); }
    // One drawn piece: the index of the picture's slot group it came from and its name.
    struct OrderPiece {
        int slot = 0;
        std::string name;
    };
    // What this visit ordered, kept whole while the live order shrinks.
    const std::vector<OrderPiece>& OrderPieces() const { return _orderPieces; }
    const std::string& OrderedSauce() const { return _sauce; }
    // Whether a picture laid out like the order picture shows `piece` of its group `group` (the
    // group's index under the picture): the sauce in the sauce group, in a slot group only the piece
    // drawn for that slot.
    bool IsShownPiece(int group, const eng::GameObject& piece) const;

private:
    void Push(const eng::Tween& tween);
    eng::GameObject* Link() const;
    void ReceiveOrder();
    void WalkOff();

    ForestSorterController& _controller;
    eng::Ref<eng::GameObject> _customer;
    eng::Ref<eng::GameObject> _food;
    eng::Ref<eng::GameObject> _cloud;
    eng::Ref<eng::GameObject> _startPoint, _finalPoint, _afterServicePoint;
    eng::Ref<eng::Animator> _customerAnimator;
    ForestSorterCustomerState _customerState = ForestSorterCustomerState::STATE_CUSTOMER_IS_READY_TO_START;
    eng::Tween _cloudSequence;
    eng::Tween _move;
    std::vector<std::string> _order;
    std::vector<OrderPiece> _orderPieces;
    std::string _sauce;
    std::vector<eng::Vector3> _cloudScales;  // each cloud part's scale in the scene
    bool _madeOrder = false;
};
