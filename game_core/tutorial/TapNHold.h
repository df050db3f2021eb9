#pragma once
// A press held at a point for `duration` seconds a loop; a negative duration holds for the endless
// time (stored, so later plays keep it).
#include "game_core/tutorial/TimedGesture.h"

class TapNHold : public TimedGesture<TapNHold> {
public:
    eng::Vector3 tapPosition;

    TapNHold(eng::Vector3 tapPosition, float duration);
    TapNHold(const eng::Transform* tapTransform, float duration);

    TapNHold& SetLoops(int count, eng::LoopType type);
    // With a parent the finger is also made its child when the animation is set.
    void DefineAnimation() override;
    // Writes the hold's duration to the log at each build.
    void CreateTweens() override;

protected:
    float LoopLength() const override { return duration; }
    eng::Vector3 Position() const override { return tapPosition; }

private:
    void Press();
};
