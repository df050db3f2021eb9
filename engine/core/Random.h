#pragma once
// The seedable random source. Everything that draws uses one of these, never rand().
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);
    void Seed(std::uint64_t seed);

    // [a, b): the upper end is never drawn. Returns a when b <= a.
    int RangeExclusive(int a, int b);
    // [a, b]: both ends can be drawn. Returns a when b <= a.
    int RangeInclusive(int a, int b);
    // [a, b]: both ends possible.
    float RangeFloat(float a, float b);
    // [0, 1].
    float Value01();
    std::uint64_t NextU64();

private:
    std::uint64_t Bounded(std::uint64_t n);  // uniform in [0, n)
    std::uint64_t s_[4];
};

}  // namespace eng
