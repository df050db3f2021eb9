/*
 * Plays a swipe in one of two forms, fixed by the constructor used. A direction keeps the finger
 * in place and leaves the timing to the base class; two points make the tween itself carry the
 * finger from start to end.
 */
#include "game_core/tutorial/Swipe.h"

#include <cmath>

using Quillo_Tutorials::FingerAnimations;

Swipe::Swipe(eng::Vector3 swipePosition, Quillo_Tutorials::Directions d)
    : position(swipePosition), direction(d) {}

Swipe::Swipe(const eng::Transform* t, Quillo_Tutorials::Directions d) : Swipe(PositionOf(t, "Swipe"), d) {}

Swipe::Swipe(eng::Vector3 start, eng::Vector3 end)
    : startPosition(start), endPosition(end), swipeType(SwipeType::Interval) {}

Swipe::Swipe(const eng::Transform* start, const eng::Transform* end)
    : Swipe(PositionOf(start, "Swipe"), PositionOf(end, "Swipe")) {}

Swipe& Swipe::SetUpdate(bool unscaled) {
    unscaledTime = unscaled;
    return *this;
}

// From (0,0) to (3,-4) the vertical 4 beats 3 and 0 > -4, so the swipe is down. Equal distances
// count as horizontal, and identical points give right.
FingerAnimations Swipe::IntervalAnimation(eng::Vector3 start, eng::Vector3 end) {
    if (std::abs(end.y - start.y) > std::abs(end.x - start.x))
        return start.y > end.y ? FingerAnimations::Swipe_Down_Stationary
                               : FingerAnimations::Swipe_Up_Stationary;
    return start.x > end.x ? FingerAnimations::Swipe_Left_Stationary
                           : FingerAnimations::Swipe_Right_Stationary;
}

void Swipe::DefineAnimation() {
    if (swipeType == SwipeType::Interval) {
        // Only stored here; CreateTweens hands it to the finger.
        swipeAnimation = IntervalAnimation(startPosition, endPosition);
        return;
    }
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(Quillo_Tutorials::SwipeAnimation(direction), FingerAnimations::None, true);
}

void Swipe::CreateTweens() {
    if (swipeType == SwipeType::Position) {
        TimedGesture::CreateTweens();
        return;
    }
    Kill();
    swipeAnimation = IntervalAnimation(startPosition, endPosition);
    eng::Transform* t = FingerTransformOrNull();
    // With no finger no tween is built, whereas the position form still runs its timer.
    if (!t) return;
    FingerOrNull()->SetAnimation(swipeAnimation, FingerAnimations::None, true);
    t->SetPosition(startPosition);
    tween = eng::tween::Move(*t, endPosition, LoopLength());
    ApplyParams(tween);
}

// The base freezes only the finger's animation; a running interval tween would keep sliding the
// frozen finger.
void Swipe::Pause() {
    tween.Pause();
    TimedGesture::Pause();
}
