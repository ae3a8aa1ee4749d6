/*
 * Provides the vector helpers for concrete vector types, with the ones that have edge cases
 * forwarding to shared templates so that Vector2 and Vector3 treat zero lengths and rounding
 * alike.
 */
#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

template <typename V>
V NormalizeOrZero(V v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : V(0.0f);
}

template <typename V>
V MoveTowardsImpl(V current, V target, float maxDistanceDelta) {
    V delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters for a negative step, which fails the first comparison and would then
    // divide by zero. From (0, 0) to (3, 4) by 2, the distance is 5 and the result (1.2, 1.6).
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

template <typename V>
V ClampMagnitudeImpl(V v, float maxLength) {
    float sqr = glm::dot(v, v);
    // Comparing squares avoids a root for short vectors, and a zero vector returns here before the
    // division.
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

template <typename V>
float AngleImpl(V from, V to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos gives NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

}  // namespace

float Magnitude(Vector2 v) { return glm::length(v); }
float SqrMagnitude(Vector2 v) { return glm::dot(v, v); }
float Distance(Vector2 a, Vector2 b) { return glm::length(a - b); }
Vector2 Normalize(Vector2 v) { return NormalizeOrZero(v); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
Vector2 ClampMagnitude(Vector2 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector2 Reflect(Vector2 direction, Vector2 normal) { return direction - 2.0f * glm::dot(normal, direction) * normal; }
float Angle(Vector2 from, Vector2 to) { return AngleImpl(from, to); }
float SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the z part of the cross product: (1, 0) to (0, 1) gives +90. Opposite
    // vectors give +180, since Sign(0) is 1.
    return AngleImpl(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

float Magnitude(Vector3 v) { return glm::length(v); }
float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }
float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
Vector3 Normalize(Vector3 v) { return NormalizeOrZero(v); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }
Vector3 ClampMagnitude(Vector3 v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector3 Reflect(Vector3 direction, Vector3 normal) { return direction - 2.0f * glm::dot(normal, direction) * normal; }
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < 1e-15f) return v;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
    // 0) loses (0, 2, 0) and becomes (1, 0, 3).
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}
float Angle(Vector3 from, Vector3 to) { return AngleImpl(from, to); }
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the side of axis on which the cross product lies counts, so axis need not be of unit
    // length.
    return AngleImpl(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }

}  // namespace engine
