#pragma once
// The measured animation lengths that time the gestures, and small helpers of the finger hints.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "game_core/common/Extensions.h"

namespace Quillo_Tutorials {

class FingerUtils {
public:
    // Seconds, read once by Init from the finger's skeleton data. One length stands for a family:
    // every swipe uses "Swipe_Up", every point "Point_Up", both zooms "Zoom_In", both twists
    // "Twist_ClockWise", the scaling tap "Tap".
    static inline float SWIPE_ANIM_LEENGTH = 1;
    static inline float TAP_ANIM_LENGTH = 1;
    static inline float TAP_DOWN_ANIM_LENGTH = 1;
    static inline float TAP_UP_ANIM_LENGTH = 1;
    static inline float SHAKE_ANIM_LENGTH = 1;
    static inline float ZOOM_ANIM_LENGTH = 1;
    static inline float DOUBLE_TAP_ANIM_LENGTH = 1;
    static inline float TWIST_ANIM_LENGTH = 1;
    static inline float POINT_ANIM_LENGTH = 1;
    static inline float WIPE_ANIM_LENGTH = 1;
    // Seconds that stand for an endless time (the standard library's INFINITY macro takes the plain
    // name).
    static constexpr float INFINITY_SECONDS = 1000;

    static void Init(const eng::SkeletonData* skeletonData);
    // Seconds. Missing data or animation: logged, and 1 s so that the gestures still run in steps.
    static float GetAnimLength(const eng::SkeletonData* skeletonData, std::string_view name);
    // Track 0 plays `first`, looping only when `loop` is set and no `second` follows; `second`
    // (when not empty) is queued after it with `loop`.
    static void SetSkeletonAnimation(eng::SkeletonAnimation* skeleton, std::string_view first,
                                     std::string_view second, bool loop);
    static void KillAndClear(const eng::Tween& tween);
    // With completion: a finite sequence jumps to its end and runs its completion callbacks first.
    static void KillAndClear(const eng::Sequence& sequence);
    static void SetAnimationAtRandomFrame(eng::SkeletonAnimation& skeleton, std::string_view name, bool loop);

    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list) {
        return list;
    }
    // A shuffled copy; the list itself is left as it is.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<T> copy = list;
        ::Extensions::Extensions::Shuffle(copy);
        return copy;
    }

    // Back to the defaults (a new run measures again).
    static void ResetForNewRun();
};

}  // namespace Quillo_Tutorials
