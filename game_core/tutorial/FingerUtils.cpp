/*
 * Measures the finger's animations into shared static lengths and wraps a few skeleton and tween
 * calls. Init fills the lengths from the skeleton data, and a failed lookup yields a fallback
 * instead of stopping the caller. The lengths hold their defaults until Init runs and return to
 * them on ResetForNewRun.
 */
#include "game_core/tutorial/FingerUtils.h"

#include <string>

#include "engine/core/Log.h"

namespace Quillo_Tutorials {

namespace {
constexpr float kFallbackLength = 1;  // seconds
}

void FingerUtils::Init(const eng::SkeletonData* data) {
    SWIPE_ANIM_LEENGTH = GetAnimLength(data, "Swipe_Up");
    TAP_ANIM_LENGTH = GetAnimLength(data, "Tap");
    TAP_DOWN_ANIM_LENGTH = GetAnimLength(data, "Tap_Down");
    TAP_UP_ANIM_LENGTH = GetAnimLength(data, "Tap_Up");
    SHAKE_ANIM_LENGTH = GetAnimLength(data, "Shake");
    ZOOM_ANIM_LENGTH = GetAnimLength(data, "Zoom_In");
    DOUBLE_TAP_ANIM_LENGTH = GetAnimLength(data, "Double_Tap");
    TWIST_ANIM_LENGTH = GetAnimLength(data, "Twist_ClockWise");
    POINT_ANIM_LENGTH = GetAnimLength(data, "Point_Up");
    WIPE_ANIM_LENGTH = GetAnimLength(data, "Wipe");
}

float FingerUtils::GetAnimLength(const eng::SkeletonData* data, std::string_view name) {
    if (!data) {
        eng::Log::Error(
            "Finger Manager Is Not Initialised. Call  \"FingerManager.Init()\" in the main thread once");
        return kFallbackLength;
    }
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    const eng::SkeletonData::Animation* a = data->Find(name);
    // A zero length would end a looping timer at every update.
    if (!a || !(a->length > 0)) {
        eng::Log::Error("Finger skeleton data: animation '" + std::string(name) +
                        "' is missing or has no length");
        return kFallbackLength;
    }
    return a->length;
}

void FingerUtils::SetSkeletonAnimation(eng::SkeletonAnimation* skeleton, std::string_view first,
                                       std::string_view second, bool loop) {
    if (!skeleton) {
        eng::Log::Info("SetAnimation: Anim is null");
        return;
    }
    // With no first animation the call changes nothing, even if a second one is given.
    if (first.empty()) return;
    // With loop true and two names, the first plays once and the second repeats; with an empty
    // second name, the first itself repeats.
    skeleton->SetAnimation(first, loop && second.empty());
    if (!second.empty()) skeleton->AddAnimation(second, loop, 0);
}

void FingerUtils::KillAndClear(const eng::Tween& tween) {
    // Killed without completion, unlike the sequence overload below. The handle is const here, so
    // the caller's variable is not reset.
    if (tween.IsActive()) tween.Kill(false);
}

void FingerUtils::KillAndClear(const eng::Sequence& sequence) {
    if (sequence.IsActive()) sequence.Kill(true);
}

void FingerUtils::SetAnimationAtRandomFrame(eng::SkeletonAnimation& skeleton, std::string_view name,
                                            bool loop) {
    skeleton.SetAnimationAtRandomTime(name, loop);
}

void FingerUtils::ResetForNewRun() {
    SWIPE_ANIM_LEENGTH = TAP_ANIM_LENGTH = TAP_DOWN_ANIM_LENGTH = TAP_UP_ANIM_LENGTH = SHAKE_ANIM_LENGTH =
        ZOOM_ANIM_LENGTH = DOUBLE_TAP_ANIM_LENGTH = TWIST_ANIM_LENGTH = POINT_ANIM_LENGTH = WIPE_ANIM_LENGTH =
            kFallbackLength;
}

}  // namespace Quillo_Tutorials
