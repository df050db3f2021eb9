#pragma once
// A swipe: drawn in place by direction, or moving from a start point to an end point. One loop per
// length of "Swipe_Up". A swipe cannot follow an object.
#include "game_core/tutorial/TimedGesture.h"

class Swipe : public TimedGesture<Swipe> {
public:
    enum class SwipeType { Position = 0, Interval = 1 };

    eng::Vector3 position;
    eng::Vector3 startPosition;
    eng::Vector3 endPosition;
    Quillo_Tutorials::Directions direction = Quillo_Tutorials::Directions::Up;
    SwipeType swipeType = SwipeType::Position;
    Quillo_Tutorials::FingerAnimations swipeAnimation =
        Quillo_Tutorials::FingerAnimations::Swipe_Up_Stationary;

    Swipe(eng::Vector3 swipePosition, Quillo_Tutorials::Directions swipeDirection);
    Swipe(const eng::Transform* swipeTransform, Quillo_Tutorials::Directions swipeDirection);
    Swipe(eng::Vector3 start, eng::Vector3 end);
    Swipe(const eng::Transform* start, const eng::Transform* end);

    Swipe& SetUpdate(bool unscaled);
    void DefineAnimation() override;
    void CreateTweens() override;
    // The tween pauses too, and the finger freezes.
    void Pause() override;

    // The stationary animation of the interval form: vertical when the vertical distance is strictly
    // the larger.
    static Quillo_Tutorials::FingerAnimations IntervalAnimation(eng::Vector3 start, eng::Vector3 end);

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::SWIPE_ANIM_LEENGTH; }
    eng::Vector3 Position() const override { return position; }

private:
    // Swipes do not follow objects.
    using TimedGesture::SetParent;
};
