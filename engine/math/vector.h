// Vectors and colours of the engine: glm types used as they are, read in the engine's frame
// (left-handed, x right, y up, z forward), with the helpers game code expects. Angles in degrees.
//
// Sections: types and axis constants · helpers of every vector type · Vector2 and Vector3 only
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/mathf.h"

namespace engine {

// --- types and axis constants --------------------------------------------------------------------

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
// r, g, b, a in [0, 1]; the same type as Vector4, so helpers of one serve the other.
using Color = glm::vec4;

namespace Vec2 {
inline constexpr Vector2 zero{0.0f, 0.0f};
inline constexpr Vector2 one{1.0f, 1.0f};
inline constexpr Vector2 up{0.0f, 1.0f};
inline constexpr Vector2 down{0.0f, -1.0f};
inline constexpr Vector2 left{-1.0f, 0.0f};
inline constexpr Vector2 right{1.0f, 0.0f};
}  // namespace Vec2

namespace Vec3 {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
}  // namespace Vec3

// Below this length a vector counts as zero and normalises to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// --- helpers of every vector type ---------------------------------------------------------------

template <typename V>
concept EngineVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

template <EngineVector V>
float Magnitude(V v) {
    return glm::length(v);
}
template <EngineVector V>
float SqrMagnitude(V v) {
    return glm::dot(v, v);
}
template <EngineVector V>
float Distance(V a, V b) {
    return glm::length(a - b);
}
template <EngineVector V>
V Normalize(V v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : V(0.0f);
}
template <EngineVector V>
V Lerp(V a, V b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
template <EngineVector V>
V LerpUnclamped(V a, V b, float t) {
    return a + (b - a) * t;
}
template <EngineVector V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    V delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}
// Component by component.
template <EngineVector V>
V Scale(V a, V b) {
    return a * b;
}
template <EngineVector V>
V ClampMagnitude(V v, float maxLength) {
    float sqr = glm::dot(v, v);
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}
// `normal` is expected to be of unit length.
template <EngineVector V>
V Reflect(V direction, V normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}
// Unsigned, in [0, 180]; 0 when either vector is zero.
template <EngineVector V>
float Angle(V from, V to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// --- Vector2 and Vector3 only --------------------------------------------------------------------

// Positive when turning from `from` to `to` is counter-clockwise (x right, y up).
inline float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}
// Angle(from, to), signed as a turn about axis: positive when AngleAxis(+angle, axis) turns from
// toward to (clockwise seen from the tip of axis, the frame being left-handed).
inline float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}
// v without its component along planeNormal; v itself when the normal is zero.
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < 1e-15f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

}  // namespace engine
