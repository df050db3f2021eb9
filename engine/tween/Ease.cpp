/*
 * Computes easing curves from normalised time. One inlined switch holds all the formulas: Evaluate
 * runs it with an ease chosen at run time, while a table built at compile time holds one function
 * per ease for callers that look it up once and call it often. Both routes share the switch, so a
 * change to a formula reaches both.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float PowIn(float t, int p) {
    float r = 1;
    for (int i = 0; i < p; ++i) r *= t;
    return r;
}
// The in curve turned half a turn about (0.5, 0.5): t = 0.25 with p = 2 gives 1 - 0.75 * 0.75 =
// 0.4375.
float PowOut(float t, int p) { return 1 - PowIn(1 - t, p); }
// Two half-size copies that meet at 0.5: t = 0.75 with p = 2 gives 1 - 0.25 / 2 = 0.875.
float PowInOut(float t, int p) {
    if (t < 0.5f) return PowIn(2 * t, p) / 2;
    return 1 - PowIn(2 - 2 * t, p) / 2;
}

// sin(x * pi / 2) for |x| <= 1: its Taylor series to x^13 (the rest is below 1e-9), within a few
// float steps of std::sin at a third of its cost (a sine curve is eased every frame of every tween
// that uses one).
float SinQuarter(float x) {
    constexpr double h = 1.57079632679489661923, h2 = h * h;
    // Each coefficient is the one before times -h2 / (n (n - 1)): 6 = 3 * 2, 20 = 5 * 4, up to 156
    // = 13 * 12. They are worked out in double and narrowed once.
    constexpr double c1 = h, c3 = -c1 * h2 / 6, c5 = -c3 * h2 / 20, c7 = -c5 * h2 / 42, c9 = -c7 * h2 / 72,
                     c11 = -c9 * h2 / 110, c13 = -c11 * h2 / 156;
    const float x2 = x * x;
    constexpr auto f = [](double c) { return static_cast<float>(c); };
    // Nested multiplication in x squared. The single outer x carries the sign, which InOutSine
    // needs for its first half.
    return x * (f(c1) + x2 * (f(c3) + x2 * (f(c5) + x2 * (f(c7) + x2 * (f(c9) + x2 * (f(c11) + x2 * f(c13)))))));
}

// Four arcs of one parabola, each shifted to its lowest point and raised so that neighbours meet
// at 1. Since n = d * d, the first reaches 1 at t = 1 / d; the second is 0.5 / d to each side, so
// it rises 0.25 from 0.75 to 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic in, with the phase chosen so that the curve passes through 0 at t = 0.
float ElasticIn(float t, float amplitude, float period) {
    // asin takes nothing above 1, so the amplitude may not fall below 1.
    const float a = std::max(1.0f, amplitude);
    // This phase makes the formula give 1 at t = 1, where a * sin(asin(1 / a)) = 1. With a = 1 and
    // period 0.3 it is 0.075. The period must not be zero.
    const float s = period / kTwoPi * std::asin(1 / a);
    const float u = t - 1;
    return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / period));
}

}  // namespace

namespace {
// In line in Evaluate and in each curve's own function (where the switch folds away).
[[gnu::always_inline]] inline float EvaluateCurve(Ease ease, float t, const EaseParams& params) {
    // The ends are returned outright because some formulas only come near them: InExpo would give
    // 2^-10 at 0. Past these two lines t lies strictly between 0 and 1, which keeps the square
    // roots below real.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - SinQuarter(1 - t);       // 1 - cos(t pi / 2)
        case Ease::OutSine: return SinQuarter(t);              // sin(t pi / 2)
        case Ease::InOutSine: return (1 + SinQuarter(2 * t - 1)) / 2;  // (1 - cos(t pi)) / 2
        case Ease::InQuad: return PowIn(t, 2);
        case Ease::OutQuad: return PowOut(t, 2);
        case Ease::InOutQuad: return PowInOut(t, 2);
        case Ease::InCubic: return PowIn(t, 3);
        case Ease::OutCubic: return PowOut(t, 3);
        case Ease::InOutCubic: return PowInOut(t, 3);
        case Ease::InQuart: return PowIn(t, 4);
        case Ease::OutQuart: return PowOut(t, 4);
        case Ease::InOutQuart: return PowInOut(t, 4);
        case Ease::InQuint: return PowIn(t, 5);
        case Ease::OutQuint: return PowOut(t, 5);
        case Ease::InOutQuint: return PowInOut(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at the middle: 2^0 / 2 and (2 - 2^0) / 2.
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: {
            const float s = params.overshoot;
            // Negative until t = s / (s + 1), about 0.63 for the default overshoot, with a dip of
            // about 0.1.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = params.overshoot, u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the swing; the larger factor
            // brings it back to about 0.1 for the default overshoot.
            const float s = params.overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic: return ElasticIn(t, params.amplitude, params.period > 0 ? params.period : 0.3f);
        case Ease::OutElastic: return 1 - ElasticIn(1 - t, params.amplitude, params.period > 0 ? params.period : 0.3f);
        case Ease::InOutElastic: {
            // Applies to the doubled time, so 0.45 here spans 0.225 of the whole tween.
            const float p = params.period > 0 ? params.period : 0.45f;
            if (t < 0.5f) return ElasticIn(2 * t, params.amplitude, p) / 2;
            return 1 - ElasticIn(2 - 2 * t, params.amplitude, p) / 2;
        }
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which is eased as Linear.
    return t;
}
}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& params) {
    return EvaluateCurve(ease, t, params);
}

namespace {
template <int E>
float EvaluateAs(float t, const EaseParams& params) {
    return EvaluateCurve(static_cast<Ease>(E), t, params);
}
template <int... E>
constexpr std::array<EaseFunction, sizeof...(E)> EaseFunctions(std::integer_sequence<int, E...>) {
    // Expands in order, so the function for ease E sits at index E.
    return {&EvaluateAs<E>...};
}
// Counted from the last enumerator, so an ease added after InOutBounce must be named here to get a
// table entry.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
constexpr auto kEaseFunctions = EaseFunctions(std::make_integer_sequence<int, kEaseCount>{});
}  // namespace

EaseFunction EaseFunctionOf(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A negative value wraps to a huge index, so one comparison covers both ends. Callers must be
    // ready for null.
    return i < kEaseFunctions.size() ? kEaseFunctions[i] : nullptr;
}

std::string_view EaseName(Ease ease) {
    // In the enum's order, since the value is the index: OutQuad is 5.
    static constexpr std::string_view names[] = {
        "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce", "InOutBounce"};
    const auto i = static_cast<std::size_t>(ease);
    return i < std::size(names) ? names[i] : names[0];
}

}  // namespace eng
