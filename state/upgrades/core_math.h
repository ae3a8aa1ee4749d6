// Small integer helpers of the core.
#pragma once

#include <cstdint>

namespace Quorvin::Orvex::Core {

class Math {
public:
    // Wraps an index into a length. A length of 0 gives t itself; otherwise the remainder of t by
    // length, which has the sign of t, moved into [0, length) unless canBeNegative.
    static int32_t Repeat(int32_t t, int32_t length, bool canBeNegative);
};

}  // namespace Quorvin::Orvex::Core
