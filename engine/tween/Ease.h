#pragma once
// Easing curves: map a tween's normalised time (0..1) to its progress. Every curve starts at 0 and
// ends at 1; Back and Elastic overshoot in between.
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when its caller names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
    float overshoot = 1.70158f;  // Back curves: how far past the end they swing
    float amplitude = 1.0f;      // Elastic curves; values below 1 are taken as 1
    float period = 0.0f;         // Elastic curves, in normalised time; 0 = 0.3 (0.45 for InOut)
};

// t is clamped to [0, 1]; the result is exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// One curve as a function, for a caller that evaluates it again and again (a tween, every frame): the
// values of Evaluate without choosing the curve each time.
using EaseFunction = float (*)(float t, const EaseParams& params);
EaseFunction EaseFunctionOf(Ease ease);

// The curve's name as written here ("OutQuad"); Linear for unknown values.
std::string_view EaseName(Ease ease);

}  // namespace eng
