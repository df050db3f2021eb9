/*
 * Tracks one pointer touch per frame around the subclass's SUpdate and runs a finger hint on a
 * delay. Update records positions and drag sums first, so SUpdate and the collider queries work
 * with this frame's touch, and clears them only afterwards. The hint takes two steps:
 * ShowFingerTutorial parks the gesture and callback in the pending members and starts a timer,
 * then ShowPendingHint takes them out and plays the hint. The last hint and its gesture are kept
 * together, which is what makes a replay possible.
 */
#include "game_core/scenes/BaseSceneController.h"

#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

namespace SceneTouch {

eng::Vector2 ScreenToWorld(eng::Vector2 screen) {
    // Looks the main camera up on each call, so nothing stale is kept when the camera changes.
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error(
            "Scene touch: no main camera to convert the pointer; the screen point is used as it is");
        return screen;
    }
    const eng::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}

}  // namespace SceneTouch

void BaseSceneController::Update() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    mouseDown_ = pointer.down;
    mouseDrag_ = pointer.held;
    mouseUp_ = pointer.up;

    if (mouseDown_) currMouseScreenPos_ = pointer.position;
    // On a release frame that is no longer held, no new position is taken: SUpdate sees the last
    // held one and unchanged sums.
    if (mouseDrag_) {
        prevMouseScreenPos_ = currMouseScreenPos_;
        currMouseScreenPos_ = pointer.position;
        const eng::Vector2 w = GetMouseDeltaWorld();
        const eng::Vector2 s = GetMouseDeltaScreen();
        dragDeltaVectorWorld_ += w;
        dragDeltaVectorScreen_ += s;
        // Path length, not distance: 30 pixels right and 30 back add 60 here, while the vector
        // returns to zero.
        dragDeltaScreen_ += s.Length();
        dragDeltaWorld_ += w.Length();
    }

    SUpdate();

    // The release frame's SUpdate still saw the touch; it ends here.
    if (mouseUp_) {
        prevMouseScreenPos_.reset();
        currMouseScreenPos_.reset();
        dragDeltaVectorWorld_ = {};
        dragDeltaVectorScreen_ = {};
        dragDeltaWorld_ = 0;
        dragDeltaScreen_ = 0;
    }
}

void BaseSceneController::OnDestroy() {
    // A pending hint must not come up after its scene is gone.
    _helperDelayTween.Kill();
}

eng::Vector2 BaseSceneController::GetMouseDeltaWorld() const {
    if (!prevMouseScreenPos_ || !currMouseScreenPos_) return {};
    // Both points are converted with the camera as it stands now, so a camera that moved since the
    // last frame does not by itself count as finger movement.
    return SceneTouch::ScreenToWorld(*currMouseScreenPos_) - SceneTouch::ScreenToWorld(*prevMouseScreenPos_);
}

eng::Vector2 BaseSceneController::GetMouseDeltaScreen() const {
    if (!prevMouseScreenPos_ || !currMouseScreenPos_) return {};
    return *currMouseScreenPos_ - *prevMouseScreenPos_;
}

eng::Collider2D* BaseSceneController::TouchedColliderWorld() const {
    if (!currMouseScreenPos_) return nullptr;
    // Uses the tracked position, so after the release frame's clean-up it finds nothing until the
    // next press.
    return eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(*currMouseScreenPos_));
}

eng::Collider2D* BaseSceneController::TouchedColliderScreen() const {
    if (!currMouseScreenPos_) return nullptr;
    return eng::Physics2D::OverlapPoint(*currMouseScreenPos_);
}

bool BaseSceneController::IsTouchingColliderWorld(const eng::Collider2D* collider2d) const {
    return TouchedColliderWorld() == collider2d;
}

bool BaseSceneController::IsTouchingColliderScreen(const eng::Collider2D* collider2d) const {
    return TouchedColliderScreen() == collider2d;
}

void BaseSceneController::ShowFingerTutorial(std::shared_ptr<TutorialPrimitiveBase> primitive,
                                             std::function<void()> OnShowTutorial,
                                             std::optional<float> delay) {
    // Comes before the null check, so even a call without a gesture cancels the hint that was
    // pending or playing.
    HideFingerTutorial();
    if (!primitive) {
        eng::Log::Error("BaseSceneController: a finger hint without a gesture is not shown");
        return;
    }
    pendingPrimitive_ = std::move(primitive);
    pendingCallback_ = std::move(OnShowTutorial);
    // Only a missing delay becomes 4 seconds; an explicit 0 is passed on as 0.
    _helperDelayTween = eng::tween::DelayedCall(delay.value_or(_helperDelayDuration),
                                                eng::Bind(this, &BaseSceneController::ShowPendingHint),
                                                eng::TimeMode::Scaled);
}

void BaseSceneController::HideFingerTutorial() {
    Extensions::Extensions::KillIfPlaying(_helperDelayTween, false);
    // The hidden hint stays in `_fingerTutorial`, so showing the same gesture later can replay it.
    if (_fingerTutorial && _fingerTutorial->IsPlaying()) _fingerTutorial->Hide();
}

void BaseSceneController::ShowPendingHint() {
    // Emptied into locals before anything is called, so a callback that asks for another hint can
    // fill the pending members without this call wiping them.
    auto primitive = std::move(pendingPrimitive_);
    auto callback = std::move(pendingCallback_);
    pendingPrimitive_.reset();
    pendingCallback_ = nullptr;
    // The hint it replaces gives its finger back, so hints shown one after another do not hold one
    // finger each.
    if (_fingerTutorial) _fingerTutorial->Stop();
    // A controller that keeps its gesture and shows it again gets its hint played again rather than
    // a new one made: the same finger work, nothing built.
    if (_fingerTutorial && _fingerTutorialGesture == primitive) {
        // The match is by pointer: the same gesture object replays, while a new one with equal
        // settings gets its own hint.
        _fingerTutorial->Play();
        if (callback) callback();
        return;
    }
    // Cleared before the factory is tried, so a failure leaves no old hint paired with the wrong
    // gesture.
    _fingerTutorial.reset();
    _fingerTutorialGesture.reset();
    if (!fingerHintFactory) {
        eng::Log::Error("BaseSceneController: no finger hints are set up; the hint is not shown");
        return;
    }
    _fingerTutorial = fingerHintFactory(primitive);
    // When the factory makes no hint, the callback is not called and no gesture is remembered, so
    // the next show tries the factory again.
    if (!_fingerTutorial) return;
    _fingerTutorialGesture = primitive;
    _fingerTutorial->Play();
    if (callback) callback();
}
