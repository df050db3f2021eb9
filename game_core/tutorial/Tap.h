#pragma once
// A tap on a point: the finger stands there tapping, one loop per length of "Tap".
#include "engine/core/Math.h"
#include "game_core/tutorial/TimedGesture.h"

class Tap : public TimedGesture<Tap> {
public:
    eng::Vector3 tapPosition;
    bool scaleWhileTap = false;

    Tap(eng::Vector3 tapPosition, bool scaleWhileTap);
    Tap(const eng::Transform* tapTransform, bool scaleWhileTap);

    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::TAP_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return tapPosition; }
};
