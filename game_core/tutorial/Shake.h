#pragma once
// A shake of the finger at a point, one loop per length of "Shake".
#include "game_core/tutorial/TimedGesture.h"

class Shake : public TimedGesture<Shake> {
public:
    eng::Vector3 shakePosition;

    explicit Shake(eng::Vector3 shakePosition);
    explicit Shake(const eng::Transform* shakeTransform);

    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::SHAKE_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return shakePosition; }
};
