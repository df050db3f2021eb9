#include "game_core/common/MathExtensions.h"

namespace {
// Written with comparisons, not std::clamp: a NaN fails `value > min` and so becomes min.
template <class T>
T Clamp(T value, T min, T max) {
    const T low = value > min ? value : min;
    return max < low ? max : low;
}
}  // namespace

float MathExtensions::GetTimeBySpeed(eng::Vector3 from, eng::Vector3 to, float speed) {
    return eng::Vector3::Distance(from, to) / speed;
}

float MathExtensions::Normalize(float value, float min, float max) {
    return Clamp(value, min, max);
}

int MathExtensions::Normalize(int value, int min, int max) {
    return Clamp(value, min, max);
}
