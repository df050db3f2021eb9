/*
 * Plays a press, a move along a path and a lift as one repeating sequence. DefineAnimation presses
 * the finger for the first loop, and a step callback queued by the constructor presses it again
 * for the next. CreateTweens builds the three tweens, joins them in order and hooks the gesture's
 * callback lists to them. Those hooks capture this object, so the sequence must not outlive it,
 * and the destructor kills it.
 */
#include "game_core/tutorial/DragNDrop.h"

#include <span>

#include "engine/core/Log.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/FingerUtils.h"

using Quillo_Tutorials::FingerAnimations;

DragNDrop::DragNDrop(eng::Vector3 start, eng::Vector3 end, float seconds)
    : DragNDrop(std::vector<eng::Vector3>{start, end}, seconds, eng::PathType::CatmullRom,
                eng::PathMode::Full3D) {}

// The other constructors all delegate here, so the press callback is queued once per gesture.
DragNDrop::DragNDrop(std::vector<eng::Vector3> points, float seconds, eng::PathType pathType,
                     eng::PathMode pathMode)
    : wayPoints(std::move(points)), type(pathType), mode(pathMode) {
    duration = seconds;
    if (wayPoints.empty())
        eng::Log::Error("DragNDrop: a path needs at least one point; the hint will not move");
    // The press of the next loop, ahead of any step callback of the caller.
    onStepCompleteCallbacks.push_back([this] { Press(); });
}

DragNDrop::DragNDrop(const eng::Transform* start, const eng::Transform* end, float seconds, eng::PathType t,
                     eng::PathMode m)
    : DragNDrop(PositionsOf({start, end}, "DragNDrop"), seconds, t, m) {}

DragNDrop::DragNDrop(const std::vector<const eng::Transform*>& transforms, float seconds, eng::PathType t,
                     eng::PathMode m)
    : DragNDrop(PositionsOf(transforms, "DragNDrop"), seconds, t, m) {}

DragNDrop& DragNDrop::SetLoops(int cycles, eng::LoopType loopType_) {
    loops = cycles;
    loopType = loopType_;
    return *this;
}

DragNDrop& DragNDrop::SetPoints(eng::Vector3 start, eng::Vector3 end) {
    // A longer path is cut to two points and a shorter one grows to two, so both writes below are
    // in range. The sequence is not rebuilt here: CreateTweens has to run for a path made from the
    // new points.
    wayPoints.resize(2);
    wayPoints[0] = start;
    wayPoints[1] = end;
    return *this;
}

DragNDrop& DragNDrop::SetPathType(eng::PathType pathType) {
    type = pathType;
    return *this;
}

DragNDrop& DragNDrop::SetPathMode(eng::PathMode pathMode) {
    mode = pathMode;
    return *this;
}

// Callbacks add up rather than replace one another. They take no index, so they learn that a way
// point was reached but not which one.
DragNDrop& DragNDrop::OnWayPointChange(Callback callback) {
    onWaypointChangeCallbacks.push_back(std::move(callback));
    return *this;
}

// Tap_Down comes first and the held pose Tap_Down_Idle second, so the finger stays pressed while
// it moves.
void DragNDrop::Press() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, false);
}

void DragNDrop::Kill() {
    Quillo_Tutorials::FingerUtils::KillAndClear(drag);
}

// Movement and skeleton run separately, so both are stopped; pausing the sequence alone would
// leave the finger animating on the spot.
void DragNDrop::Pause() {
    drag.Pause();
    if (Quillo_Tutorials::Finger* f = FingerOrNull()) f->Pause();
}

void DragNDrop::Complete() {
    // Killing with completion here would run the completion callbacks a second time, moving a chain
    // on by two gestures.
    drag.Kill(false);
    StartCallbacks(onCompleteCallbacks);
}

void DragNDrop::DefineAnimation() {
    Press();
}

void DragNDrop::CreateTweens() {
    eng::Transform* t = FingerTransformOrNull();
    // No sequence is built without a finger or a point, and front() below needs a point.
    if (!t || wayPoints.empty()) return;
    t->SetPosition(wayPoints.front());
    Kill();
    using Self = TutorialPrimitiveBase;
    // A timer moves nothing; it holds the sequence for the length of the press animation, so that
    // the path starts once the finger is down.
    eng::Tween press = eng::tween::Timer(Quillo_Tutorials::FingerUtils::TAP_DOWN_ANIM_LENGTH)
                           .SetEase(eng::Ease::Linear)
                           .OnStart(Runner(&Self::onStartCallbacks))
                           .OnUpdate(Runner(&Self::onUpdateCallbacks));
    // The caller's speed, ease and time settings go to the move alone. The update callbacks are
    // attached to all three steps, so they run through the press and the lift as well.
    eng::Tween move =
        eng::tween::Path(*t, std::span<const eng::Vector3>(wayPoints), duration,
                         {.type = type, .mode = mode, .resolution = 10})
            .SetSpeedBased(speedBased)
            .SetEase(ease)
            .SetUnscaled(unscaledTime)
            .OnStart(Runner(&Self::onStartCallbacks))
            .OnPause(Runner(&Self::onPauseCallbacks))
            .OnUpdate(Runner(&Self::onUpdateCallbacks))
            .OnWaypointChange([this](int) { StartCallbacks(onWaypointChangeCallbacks); })
            .OnComplete([this] {
                // The lift animation starts as the path ends, and the release timer below gives it
                // time to play before the loop is over.
                if (Quillo_Tutorials::Finger* f = FingerOrNull())
                    f->SetAnimation(FingerAnimations::Tap_Up, FingerAnimations::Idle, false);
            });
    eng::Tween release = eng::tween::Timer(Quillo_Tutorials::FingerUtils::TAP_UP_ANIM_LENGTH)
                             .SetEase(eng::Ease::Linear)
                             .OnUpdate(Runner(&Self::onUpdateCallbacks));
    drag = eng::tween::NewSequence();
    // Append sets the steps end to end: with a move of 2 seconds, a loop lasts the press length
    // plus 2 plus the lift length.
    drag.Append(press).Append(move).Append(release);
    // The outer ease is linear so that it does not bend the timing of the steps; the move already
    // has its own ease. Step callbacks belong to single loops, completion callbacks to the end of
    // the whole sequence.
    drag.SetEase(eng::Ease::Linear)
        .OnStepComplete(Runner(&Self::onStepCompleteCallbacks))
        .SetLoops(loops, loopType)
        .OnComplete(Runner(&Self::onCompleteCallbacks));
    LinkToFinger(drag);
}
