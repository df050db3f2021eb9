/*
 * Start launches two endless routines through LookAtStart: one places both pupils again every 0.02
 * seconds, the other plays a blink from two overlay sprites. Their handles are kept so that
 * LookAtStop can end them. Missing references are reported at the start and skipped at each use.
 */
#include "game_core/display/EyesAdjuster.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

void ShowSprite(const eng::Ref<eng::SpriteRenderer>& sprite, bool shown) {
    if (sprite) sprite->SetEnabled(shown);
}

}  // namespace

eng::Vector3 EyesAdjuster::ClampToRadius(eng::Vector3 offset, float radius) {
    const float length = offset.Length();
    // The second test keeps a zero offset out of the division below. An offset of (0.3, 0.4) has
    // length 0.5, so radius 0.08 scales it by 0.16 to (0.048, 0.064).
    if (length <= radius || length <= 0) return offset;
    return offset * (radius / length);
}

void EyesAdjuster::LookAtStart() {
    if (!rightEye || !rightPupil || !leftEye || !leftPupil || !adjustmentPoint)
        eng::Log::Error(
            "EyesAdjuster on '" + gameObject().Name() +
            "': the eyes, pupils and adjustment point must all be set; the missing ones stay still");
    pupilRoutine_ = StartRoutine(PupilRoutine());
    if (canToBlink) blinkRoutine_ = StartRoutine(BlinkRoutine());
}

void EyesAdjuster::LookAtStop() {
    StopRoutine(pupilRoutine_);
    StopRoutine(blinkRoutine_);
    pupilRoutine_ = {};
    blinkRoutine_ = {};
    if (rightPupil && rightEye) rightPupil->SetPosition(rightEye->Position());
    if (leftPupil && leftEye) leftPupil->SetPosition(leftEye->Position());
}

void EyesAdjuster::PlacePupils() {
    if (!target || !adjustmentPoint) return;
    // Measured once from the shared point, so both pupils look the same way and differ only by
    // their radius.
    direction = target->Position() - adjustmentPoint->Position();
    if (rightPupil && rightEye) {
        delta = ClampToRadius(direction, rightBorderRadius);
        rightPupil->SetPosition(rightEye->Position() + delta);
    }
    if (leftPupil && leftEye) {
        delta = ClampToRadius(direction, leftBorderRadius);
        leftPupil->SetPosition(leftEye->Position() + delta);
    }
}

eng::Co EyesAdjuster::PupilRoutine() {
    for (;;) {
        // The target is read anew at each step, so SetTarget needs no restart.
        PlacePupils();
        co_yield eng::Wait::Seconds(0.02f);
    }
}

eng::Co EyesAdjuster::BlinkRoutine() {
    for (;;) {
        co_yield eng::Wait::Seconds(blinkingInterval);
        ShowSprite(eyesHalfClosed, true);
        co_yield eng::Wait::Seconds(0.04f);
        ShowSprite(eyesHalfClosed, false);
        ShowSprite(eyesClosed, true);
        co_yield eng::Wait::Seconds(0.04f);
        ShowSprite(eyesClosed, false);
    }
}
