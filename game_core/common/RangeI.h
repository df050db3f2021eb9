#pragma once
// The random bag over the integers of a half-open range [min, max); a value kept in its owner's field
// and drawn from in place. Its first draw treats `min` as the value handed out last.
#include <optional>
#include <vector>

namespace Extensions {

struct RangeI {
    // Throws std::invalid_argument when max - min is 0 or less.
    RangeI(int min, int max);

    int GetRandom();

    std::vector<int> _elemAll;
    std::vector<int> _elemLeft;
    std::optional<int> _lastRandomGot;
};

}  // namespace Extensions
