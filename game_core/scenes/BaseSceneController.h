#pragma once
// The base of most scene controllers: each frame it tracks the primary pointer (one touch at a time),
// then calls the virtual `SUpdate` where the scene does its work, then forgets the touch on its
// release frame. It also answers which collider lies under the finger and shows a delayed finger hint.
//
// A subclass that declares its own Update replaces this step entirely: no tracking, no `SUpdate`.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

// A gesture of the finger hints (a tap, a drag, ...), owned by the tutorial layer.
namespace Quillo_Tutorials {
class TutorialPrimitiveBase;
}  // namespace Quillo_Tutorials
using Quillo_Tutorials::TutorialPrimitiveBase;

// What the scene bases need of a finger hint; the tutorial layer's `FingerTutorial` fills it.
class IFingerHint {
public:
    virtual ~IFingerHint() = default;
    virtual void Play() = 0;
    virtual void Hide() = 0;
    // Ends the hint and gives its finger back to the pool.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

// Makes the hint of one gesture; installed by the tutorial layer at set-up (none until then).
using FingerHintFactory =
    std::function<std::shared_ptr<IFingerHint>(const std::shared_ptr<TutorialPrimitiveBase>&)>;

class BaseSceneController : public eng::Component {
public:
    static inline FingerHintFactory fingerHintFactory;

    void Update() override;
    void OnDestroy() override;

    // Screen pixels; none outside a touch.
    const std::optional<eng::Vector2>& prevMouseScreenPos() const { return prevMouseScreenPos_; }
    const std::optional<eng::Vector2>& currMouseScreenPos() const { return currMouseScreenPos_; }
    // Sums over the current touch: the per-frame movements (world units, pixels) and their lengths.
    eng::Vector2 dragDeltaVectorWorld() const { return dragDeltaVectorWorld_; }
    eng::Vector2 dragDeltaVectorScreen() const { return dragDeltaVectorScreen_; }
    float dragDeltaWorld() const { return dragDeltaWorld_; }
    float dragDeltaScreen() const { return dragDeltaScreen_; }
    // This frame: went down, is held (also on the down frame), went up.
    bool mouseDown() const { return mouseDown_; }
    bool mouseDrag() const { return mouseDrag_; }
    bool mouseUp() const { return mouseUp_; }

    // Storage for the subclass's dragged object (held as a handle); the base never touches them.
    eng::Ref<eng::GameObject> draggableObject;
    eng::Vector3 draggableStartPosition{};

    // After `delay` seconds of game time (4 when none is given) plays a hint of `primitive`, then calls
    // `OnShowTutorial`. A pending or shown hint is cancelled first. A gesture kept and shown again (its
    // settings changed in between if need be) replays the hint made for it the first time.
    void ShowFingerTutorial(std::shared_ptr<TutorialPrimitiveBase> primitive,
                            std::function<void()> OnShowTutorial = {},
                            std::optional<float> delay = std::nullopt);
    // Cancels a pending hint and hides a playing one.
    void HideFingerTutorial();
    // The hint shown last (none before the first); held by this controller.
    const std::shared_ptr<IFingerHint>& fingerTutorial() const { return _fingerTutorial; }

    // The collider under the finger, or null (between touches too). Valid for the calling step only.
    eng::Collider2D* TouchedColliderWorld() const;
    // The same with the raw screen position taken as a world point.
    eng::Collider2D* TouchedColliderScreen() const;
    // Null counts as equal to null.
    bool IsTouchingColliderWorld(const eng::Collider2D* collider2d) const;
    bool IsTouchingColliderScreen(const eng::Collider2D* collider2d) const;

protected:
    // The scene's frame work, after the touch was tracked. Empty here.
    virtual void SUpdate() {}

    // World movement (units) and screen movement (pixels) since the previous tracked frame; zero
    // unless both positions are present.
    eng::Vector2 GetMouseDeltaWorld() const;
    eng::Vector2 GetMouseDeltaScreen() const;

private:
    void ShowPendingHint();

    std::optional<eng::Vector2> prevMouseScreenPos_;
    std::optional<eng::Vector2> currMouseScreenPos_;
    eng::Vector2 dragDeltaVectorWorld_{};
    eng::Vector2 dragDeltaVectorScreen_{};
    float dragDeltaWorld_ = 0;
    float dragDeltaScreen_ = 0;
    bool mouseDown_ = false;
    bool mouseDrag_ = false;
    bool mouseUp_ = false;

    static constexpr float _helperDelayDuration = 4;  // seconds of game time
    eng::Tween _helperDelayTween;
    std::shared_ptr<IFingerHint> _fingerTutorial;
    // The gesture `_fingerTutorial` was made for, held so that it stays itself.
    std::shared_ptr<TutorialPrimitiveBase> _fingerTutorialGesture;
    // What the pending delayed call will show.
    std::shared_ptr<TutorialPrimitiveBase> pendingPrimitive_;
    std::function<void()> pendingCallback_;
};

namespace SceneTouch {
// The world point (x, y) under a screen point through the main camera; the point itself (and an
// error) when the scene has no main camera.
eng::Vector2 ScreenToWorld(eng::Vector2 screen);
}  // namespace SceneTouch
