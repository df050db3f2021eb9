#pragma once
// A weighted random pick over cumulative shares.
#include <vector>

namespace Quillo {

class WeightedRandom {
public:
    // Entry i = weights[0..i] summed / the sum of all weights. Empty when the sum is not above 0
    // (no shares can be made of it).
    static std::vector<float> CalcLookups(const std::vector<float>& weights);
    // The first index whose share is at or above the needle (bisection); the last index for a needle
    // above every share; 0 for fewer than 2 entries.
    static int binary_search(float needle, const std::vector<float>& lookups);
    // An index drawn by weight; -1 for empty weights or weights that sum to 0 or less.
    static int RandomW(const std::vector<float>& weights);
    static int PrecalculatedRandomW(const std::vector<float>& lookups);
};

}  // namespace Quillo
