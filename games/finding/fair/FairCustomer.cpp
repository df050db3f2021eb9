/*
 * Moves one walker along a path of scene points and keeps the handle of that walk. A visitor is
 * bound to a walker by Reset, which also takes the speed from the controller, and Walk then turns
 * the points into a single curve tween at that speed. Reset has to come first with a controller,
 * since without one the speed stays 0 and Walk refuses to start.
 */
#include "games/finding/fair/FairCustomer.h"

#include <cmath>
#include <span>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "games/finding/fair/FairFindController.h"

FairCustomer::FairCustomer(eng::GameObject* walker, FairFindController* sender) {
    Reset(walker, sender);
}

void FairCustomer::Reset(eng::GameObject* walker, FairFindController* sender) {
    customer = walker;
    controller = sender;
    animator = nullptr;
    orderController = nullptr;
    // Zero marks a visitor that cannot walk yet; it stays so without a controller, and Walk then
    // returns none instead of dividing by it.
    walkSpeed = 0;
    _walkTween = {};
    if (walker) {
        animator = walker->GetComponent<eng::Animator>();
        orderController = walker->GetComponent<SpriteOrderAndLayerController>();
    }
    if (sender) {
        walkSpeed = sender->walkSpeed;
        // Made at the scene's start: the walks to come need room for the whole path.
        waypoints_.reserve(sender->movePointsLeftToRight().size());
    }
}

eng::Tween FairCustomer::Walk(const std::vector<eng::Ref<eng::Transform>>& points, eng::Vector3 scale,
                              bool fromStart) {
    if (_walkTween.IsActive() && _walkTween.IsPlaying()) _walkTween.Kill();
    eng::GameObject* walker = customer.Get();
    if (!walker || points.size() < 2 || walkSpeed <= 0) return {};
    eng::Transform& t = walker->transform();
    if (fromStart) t.SetPosition(points.front()->Position());
    // Read after the jump to the first point, so the facing follows the whole path: a last point
    // to the right gives a positive x scale, otherwise it is mirrored.
    const float side = points.back()->Position().x > t.Position().x ? 1.0f : -1.0f;
    t.SetLocalScale({std::fabs(scale.x) * side, scale.y, scale.z});
    waypoints_.clear();
    waypoints_.reserve(points.size());
    // After a jump the walker already stands on the first point, so that point is added just for a
    // walk that begins elsewhere.
    if (!fromStart) waypoints_.push_back(points.front()->Position());
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        waypoints_.push_back(points[i]->Position());
        length += (points[i]->Position() - points[i - 1]->Position()).Length();
    }
    // The duration comes from the straight segments: points at x 0, 3 and 6 give length 6, which
    // takes 4 s at a speed of 1.5.
    _walkTween =
        eng::tween::Path(
            t, std::span<const eng::Vector3>(waypoints_), length / walkSpeed,
            {.type = eng::PathType::CatmullRom, .mode = eng::PathMode::Sidescroller2D, .resolution = 10})
            .SetEase(eng::Ease::Linear)
            .SetLink(walker);
    return _walkTween;
}
