// Ray: an origin and a unit direction, as cameras hand them out and physics queries take them.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and such a ray hits nothing.
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(Normalize(direction)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
