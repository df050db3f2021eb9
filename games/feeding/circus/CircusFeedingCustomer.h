#pragma once
// One character of the circus square while the controller uses it: a passer-by walking a curved path
// across the square, and perhaps the bar customer who walks straight to the bar, orders and walks
// off. It turns the character to face where it walks and keeps a small walking state that drives the
// character's animator. Made by the controller each time it takes a character; the character itself
// belongs to the scene.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "games/feeding/circus/CircusFeedingTypes.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng
class CircusFeedingController;
class SpriteOrderAndLayerController;

class CircusFeedingCustomer {
public:
    using CircusFeedingOnCustomerStateChangedEvent = eng::Event<CircusFeedingCustomerState>;

    // Raised on every accepted state change, also when the value was already current.
    CircusFeedingOnCustomerStateChangedEvent OnStateChanged;

    eng::Ref<eng::Transform> transform;  // the character, held as a handle
    eng::Ref<eng::Animator> animator;
    float walkSpeed = 0;  // world units per second, the controller's at creation
    CircusFeedingController* controller = nullptr;
    eng::Ref<eng::Transform> hand;  // "Telo/Ruka_2/stuff_ctrlr", none when missing
    eng::Ref<SpriteOrderAndLayerController> orderController;

    // `speed` is the controller's walk speed (passed apart so a customer can be made without one).
    CircusFeedingCustomer(eng::Transform* character, CircusFeedingController* owner, float speed);
    CircusFeedingCustomer(eng::Transform* character, CircusFeedingController* owner);
    // A walk still running must not call back into a customer that is gone.
    ~CircusFeedingCustomer();
    CircusFeedingCustomer(const CircusFeedingCustomer&) = delete;
    CircusFeedingCustomer& operator=(const CircusFeedingCustomer&) = delete;

    void FindHand(eng::Transform* characterTransform);
    // Made again for another character, as a new customer would be: its walk killed, its listeners
    // and state dropped. The controller keeps customers whose walk ended for the next passer-by.
    void Reset(eng::Transform* character, CircusFeedingController* owner);

    CircusFeedingCustomerState State() const { return _state; }
    // A value that is no member is ignored (a warning to the silent logger).
    void State(CircusFeedingCustomerState value);

    // Straight to the point at `speed` units a second (jumping to `startPoint` first when given),
    // facing it; the state is walking until the move arrives, then waiting. Returns a delayed call of
    // the walk's time in unscaled time, which callers hang their next step on.
    eng::Tween Walk(const eng::Transform& endPoint, float speed, const eng::Transform* startPoint);
    eng::Tween Walk(const eng::Transform& endPoint, const eng::Transform* startPoint);
    // Along a Catmull-Rom curve through the points (from the first with `fromStart`), scaled to
    // `scale` and facing the last point; length over the walk speed. Returns the path tween (none
    // without a character or with fewer than two points). The state is left as it is.
    eng::Tween Walk(const std::vector<eng::Ref<eng::Transform>>& transformList, eng::Vector3 scale, bool fromStart);
    // Leaves the current walk (its completion does not run), walks straight to the point and grows
    // to 1.7 times its scale on the way. Returns the growing tween.
    eng::Tween StopWalkingAndGetCloser(const eng::Transform& positionToCome);

    const eng::Tween& walkTween() const { return _walkTween; }

private:
    void StopWalk();

    CircusFeedingCustomerState _state = CircusFeedingCustomerState::STATE_WALKING;
    eng::Tween _walkTween;
    std::vector<eng::Vector3> _path;  // the curved walk's points, handed to its tween as a copy
};
