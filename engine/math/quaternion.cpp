#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

constexpr float kAngleEpsilon = 1e-6f;

float WrapDegrees(double degrees) {
    float wrapped = Mathf::Repeat(static_cast<float>(degrees), 360.0f);
    // Repeat of a tiny negative value rounds up to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Any unit vector at right angles to v.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 other = std::fabs(v.x) < 0.9f ? Vec3::right : Vec3::up;
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float length = glm::length(axis);
    if (length < kNormalizeEpsilon) return Quat::identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / length);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion Euler(Vector3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(Quaternion q) {
    // Read the angles off the rotation matrix of Ry * Rx * Rz, in double so the round trip holds
    // near the poles:
    //   m12 = -sin x,  m02 = sin y cos x,  m22 = cos y cos x,  m10 = cos x sin z,  m11 = cos x cos z.
    double length = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (length == 0.0) return Vec3::zero;
    double w = q.w / length, x = q.x / length, y = q.y / length, z = q.z / length;
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m02 = 2.0 * (x * z + w * y);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m12 = 2.0 * (y * z - w * x);
    double m20 = 2.0 * (x * z - w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    double cosX = std::hypot(m10, m11);
    double ax = std::atan2(-m12, cosX);
    double ay, az;
    if (cosX > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y ± z is defined, so z is taken as 0.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ax * kToDegrees), WrapDegrees(ay * kToDegrees), WrapDegrees(az * kToDegrees)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    float length = glm::length(forward);
    if (length < kNormalizeEpsilon) return Quat::identity;
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    float xLength = glm::length(x);
    x = xLength < kNormalizeEpsilon ? AnyPerpendicular(z) : x / xLength;
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    float fromLength = glm::length(from);
    float toLength = glm::length(to);
    if (fromLength < kNormalizeEpsilon || toLength < kNormalizeEpsilon) return Quat::identity;
    Vector3 a = from / fromLength;
    Vector3 b = to / toLength;
    float cosine = glm::dot(a, b);
    if (cosine < -1.0f + kAngleEpsilon) return glm::angleAxis(Mathf::PI, AnyPerpendicular(a));
    // Half-way quaternion: (1 + cos, a × b) normalised is the turn by the full angle.
    Vector3 axis = glm::cross(a, b);
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    if (cosine > 1.0f - kAngleEpsilon) return glm::normalize(a * (1.0f - t) + b * t);
    float angle = std::acos(std::min(cosine, 1.0f));
    float sine = std::sin(angle);
    return glm::normalize(a * (std::sin((1.0f - t) * angle) / sine) + b * (std::sin(t * angle) / sine));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Angle(Quaternion a, Quaternion b) {
    float cosine = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return cosine > 1.0f - kAngleEpsilon ? 0.0f : std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

float Dot(Quaternion a, Quaternion b) {
    return glm::dot(a, b);
}
Quaternion Inverse(Quaternion q) {
    return glm::inverse(q);
}
Quaternion Normalize(Quaternion q) {
    return glm::normalize(q);
}
Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}

}  // namespace engine
