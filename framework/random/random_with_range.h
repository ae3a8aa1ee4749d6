// The seeded generator behind decks and the daily course: a subtractive generator after Knuth whose
// sequence for a seed is the same on every device, draw for draw.
#pragma once

#include <cstdint>

namespace Quorvin {

class RandomWithRange {
public:
    explicit RandomWithRange(int32_t seed);

    // (max - min) * Sample() + min.
    double Range(double min, double max);
    // An integer in [min, max - 1]; one draw.
    int32_t Range(int32_t min, int32_t max);

    // The next raw value, in [0, 2147483646].
    int32_t Next();
    // The next raw value scaled into [0, 1).
    double Sample();

private:
    int32_t SeedArray[56];
    int32_t inext;
    int32_t inextp;
};

}  // namespace Quorvin
