// The engine's global generator: one process-wide xorshift128 stream that the game seeds with
// InitState, so that a seed fixes every draw that follows it.
#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

class Random {
public:
    static void InitState(int32_t seed);

    // In [0, 1): the top is left out so that "value < p" holds for sure when p is 1.
    static float value();
    // In [min, max - 1]; min when the range is empty.
    static int32_t Range(int32_t min, int32_t max);
    // In [min, max], both ends included.
    static float Range(float min, float max);

    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace engine
