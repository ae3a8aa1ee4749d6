#include "state/upgrades/core_math.h"

namespace Quorvin::Orvex::Core {

int32_t Math::Repeat(int32_t t, int32_t length, bool canBeNegative) {
    if (length == 0) return t;
    // Any t divides by -1 without remainder; asking the machine would trap on the most negative t.
    int32_t r = length == -1 ? 0 : t % length;
    if (!canBeNegative && r < 0) r += length;
    return r;
}

}  // namespace Quorvin::Orvex::Core
