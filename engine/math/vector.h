// Vectors and colours of the engine: glm types used as they are, read in the engine's frame
// (left-handed, x right, y up, z forward), with the helpers game code expects. Angles in degrees.
//
// Sections: types and axis constants · Vector2 helpers · Vector3 helpers · Vector4 and Color
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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

// --- Vector2 helpers -----------------------------------------------------------------------------

float Magnitude(Vector2 v);
float SqrMagnitude(Vector2 v);
float Distance(Vector2 a, Vector2 b);
Vector2 Normalize(Vector2 v);
Vector2 Lerp(Vector2 a, Vector2 b, float t);
Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
Vector2 Scale(Vector2 a, Vector2 b);
Vector2 ClampMagnitude(Vector2 v, float maxLength);
Vector2 Reflect(Vector2 direction, Vector2 normal);
// Unsigned, in [0, 180]; 0 when either vector is zero.
float Angle(Vector2 from, Vector2 to);
// Positive when turning from `from` to `to` is counter-clockwise (x right, y up).
float SignedAngle(Vector2 from, Vector2 to);

// --- Vector3 helpers -----------------------------------------------------------------------------

float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
float Distance(Vector3 a, Vector3 b);
Vector3 Normalize(Vector3 v);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
Vector3 Scale(Vector3 a, Vector3 b);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
// `normal` is expected to be of unit length.
Vector3 Reflect(Vector3 direction, Vector3 normal);
// v without its component along normal; v itself when normal is zero.
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
// Unsigned, in [0, 180]; 0 when either vector is zero.
float Angle(Vector3 from, Vector3 to);
// Angle(from, to), signed as a turn about axis: positive when AngleAxis(+angle, axis) turns from
// toward to (clockwise seen from the tip of axis, the frame being left-handed).
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

// --- Vector4 and Color ---------------------------------------------------------------------------

Vector4 Lerp(Vector4 a, Vector4 b, float t);
Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);

}  // namespace engine
