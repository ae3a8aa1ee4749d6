/*
 * Implements the containment, overlap and growth operations of Bounds on the min and max corners,
 * which are derived from center and extents on each call.
 */
#include "engine/math/rect.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(Vector3 point) const {
    Vector3 lo = min();
    Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max();
    Vector3 otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Rebuilding from the merged corners moves the center as well as the extents.
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

}  // namespace engine
