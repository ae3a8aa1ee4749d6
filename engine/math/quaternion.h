// Rotations as glm quaternions, in the engine's conventions: degrees, left-handed frame, and Euler
// angles applied about z, then x, then y (the y turn outermost).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace engine {

using Quaternion = glm::quat;

namespace Quat {
inline constexpr Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};  // glm order: w, x, y, z
}  // namespace Quat

// A turn of `degrees` about axis; identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
// Angles in [0, 360) with Euler(EulerAngles(q)) the same rotation as q. x is kept in [0, 90] or
// [270, 360); at x = ±90 the z turn is folded into y.
Vector3 EulerAngles(Quaternion q);

// The rotation that points z along forward with y as near up as it can be; identity for a zero
// forward. When forward lies along up, any rotation that points z along forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
// The smallest rotation that turns from's direction into to's; identity when either is zero.
Quaternion FromToRotation(Vector3 from, Vector3 to);

// Along the shorter arc; t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// Normalised linear blend along the shorter arc; t clamped to [0, 1].
Quaternion Lerp(Quaternion a, Quaternion b, float t);
// Turns from toward to by at most maxDegreesDelta, never past to.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

// The angle in degrees of the turn between a and b, in [0, 180].
float Angle(Quaternion a, Quaternion b);
float Dot(Quaternion a, Quaternion b);
Quaternion Inverse(Quaternion q);
Quaternion Normalize(Quaternion q);
// The same as q * v.
Vector3 Rotate(Quaternion q, Vector3 v);

}  // namespace engine
