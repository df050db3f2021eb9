#pragma once
// A double tap on a point, one loop per length of "Double_Tap".
#include "game_core/tutorial/TimedGesture.h"

class DoubleTap : public TimedGesture<DoubleTap> {
public:
    eng::Vector3 tapPosition;

    // The bool is accepted and not used.
    DoubleTap(eng::Vector3 tapPosition, bool scaleWhileTap);
    DoubleTap(const eng::Transform* tapTransform, bool scaleWhileTap);

    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::DOUBLE_TAP_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return tapPosition; }
};
