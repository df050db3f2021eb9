/*
 * Turns weights into cumulative shares that end at 1, then finds by bisection the entry in which a
 * random value falls. Callers that draw often from the same weights can keep the shares and skip
 * the summing.
 */
#include "framework/core/WeightedRandom.h"

#include "engine/Engine.h"

namespace Quillo {

std::vector<float> WeightedRandom::CalcLookups(const std::vector<float>& weights) {
    float total = 0;
    for (float w : weights) total += w;
    // The test is negated so that a NaN total is refused too: any comparison with NaN is false.
    if (!(total > 0)) return {};
    std::vector<float> lookups;
    lookups.reserve(weights.size());
    float sum = 0;
    for (float w : weights) {
        sum += w;
        // Weights 1, 3 and 4 give the shares 0.125, 0.5 and 1, so a needle of 0.3 picks index 1.
        lookups.push_back(sum / total);
    }
    return lookups;
}

int WeightedRandom::binary_search(float needle, const std::vector<float>& lookups) {
    if (lookups.size() < 2) return 0;
    int low = 0, high = static_cast<int>(lookups.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const float v = lookups[static_cast<std::size_t>(middle)];
        if (v < needle)
            low = middle + 1;
        else if (v > needle)
            high = middle - 1;
        else
            return middle;
    }
    // low is now the first index above the needle; past the end when the needle is above every share.
    return low < static_cast<int>(lookups.size()) ? low : static_cast<int>(lookups.size()) - 1;
}

int WeightedRandom::RandomW(const std::vector<float>& weights) {
    return PrecalculatedRandomW(CalcLookups(weights));
}

int WeightedRandom::PrecalculatedRandomW(const std::vector<float>& lookups) {
    if (lookups.empty()) return -1;
    return binary_search(eng::Rng().Value01(), lookups);
}

}  // namespace Quillo
