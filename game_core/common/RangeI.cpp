#include "game_core/common/RangeI.h"

#include <stdexcept>

#include "game_core/common/RandomList.h"

namespace Extensions {

RangeI::RangeI(int min, int max) {
    // Compared in 64 bits: a range across the whole int span must not overflow.
    if (static_cast<long long>(max) - min <= 0)
        throw std::invalid_argument("Max random is less or equals min.");
    _elemAll.reserve(static_cast<std::size_t>(static_cast<long long>(max) - min));
    for (long long v = min; v < max; ++v) _elemAll.push_back(static_cast<int>(v));
    _elemLeft.reserve(_elemAll.size());
    _lastRandomGot = min;
}

int RangeI::GetRandom() {
    return detail::Draw(_elemAll, _elemLeft, _lastRandomGot);
}

}  // namespace Extensions
