#pragma once
// Lets a character's pupils follow a target, each within a radius of its eye's centre, and makes the
// character blink. Both run as routines in scaled time, so the eyes stop while the game is paused.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class EyesAdjuster : public eng::Component {
public:
    // Scene data fields (nodes held as references, not owned).
    eng::Ref<eng::Transform> target;
    eng::Ref<eng::Transform> rightEye;
    eng::Ref<eng::Transform> rightPupil;
    eng::Ref<eng::Transform> leftEye;
    eng::Ref<eng::Transform> leftPupil;
    eng::Ref<eng::Transform> adjustmentPoint;  // where the look direction is measured from
    float rightBorderRadius = 0.08f;           // world units a pupil may move from its eye's centre
    float leftBorderRadius = 0.08f;
    bool canToBlink = true;
    float blinkingInterval = 5;                    // seconds between blinks
    eng::Ref<eng::SpriteRenderer> eyesHalfClosed;  // shown during a blink only
    eng::Ref<eng::SpriteRenderer> eyesClosed;
    eng::Vector3 delta;      // the last pupil offset
    eng::Vector3 direction;  // the last look direction

    void LookAtStart();
    // Stops both routines and puts each pupil on its eye's centre.
    void LookAtStop();
    void SetTarget(eng::Transform* newTarget) { target = eng::Ref<eng::Transform>(newTarget); }

    void Start() override { LookAtStart(); }

    // `offset` shortened to at most `radius` (kept when shorter).
    static eng::Vector3 ClampToRadius(eng::Vector3 offset, float radius);

private:
    void PlacePupils();
    eng::Co PupilRoutine();
    eng::Co BlinkRoutine();

    eng::RoutineHandle pupilRoutine_;
    eng::RoutineHandle blinkRoutine_;
};
