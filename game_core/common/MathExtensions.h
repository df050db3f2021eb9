#pragma once
// Small numeric helpers of the games.
#include "engine/core/Math.h"

struct MathExtensions {
    // The seconds a move between the points takes at `speed` (units a second).
    static float GetTimeBySpeed(eng::Vector3 from, eng::Vector3 to, float speed);
    // Clamps into [min, max]; a value that is not a number gives min, and when min exceeds max the
    // result is max.
    static float Normalize(float value, float min, float max);
    static int Normalize(int value, int min, int max);
};
