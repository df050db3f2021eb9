#pragma once
// A wipe at a point, one loop per length of "Wipe".
#include "game_core/tutorial/TimedGesture.h"

class Wipe : public TimedGesture<Wipe> {
public:
    eng::Vector3 cleanPosition;

    explicit Wipe(eng::Vector3 cleanPosition);
    explicit Wipe(const eng::Transform* cleanTransform);

    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::WIPE_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return cleanPosition; }
};
