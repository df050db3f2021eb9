#pragma once
// A twist clockwise or counter-clockwise at a point; both directions loop by the length of
// "Twist_ClockWise".
#include "game_core/tutorial/TimedGesture.h"

enum class RotationType { ClockWise = 0, CounterClockWise = 1 };

class Twist : public TimedGesture<Twist> {
public:
    eng::Vector3 twistPosition;
    RotationType rotationType = RotationType::ClockWise;

    Twist(eng::Vector3 twistPosition, RotationType rotationType);
    Twist(const eng::Transform* twistTransform, RotationType rotationType);

    // Makes the finger a child of the object at once, and follows it; the gesture must belong to a
    // tutorial.
    Twist& SetParent(eng::Transform* parent);
    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::TWIST_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return twistPosition; }
};
