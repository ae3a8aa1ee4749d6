/*
 * Keeps colliders in the physics registry for their lifetime and turns their local shapes into
 * world-space volumes. Each worldShape call builds a Frame from the current transform, scales the
 * sizes by its axis lengths and places the centre through its matrix; no shape is kept between
 * calls.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace engine {

Collider::Collider() {
    Physics::Register(this);
}
Collider::~Collider() {
    Physics::Unregister(this);
}

bool Collider::Participates() const {
    const GameObject* go = gameObject();
    return enabled_ && go != nullptr && IsAlive() && go->activeInHierarchy();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

namespace {
// The local-to-world frame of a collider's transform: its origin and the images of the unit axes
// (lengths are the scale along each axis, mirrored axes point the other way).
struct Frame {
    const glm::mat4& m;
    Vector3 col[3];
    float len[3];
    Vector3 unit[3];

    explicit Frame(const Transform& t) : m(t.localToWorldMatrix()) {
        bool degenerate = false;
        for (int i = 0; i < 3; ++i) {
            col[i] = Vector3(m[i]);
            len[i] = std::sqrt(glm::dot(col[i], col[i]));
            // Written as a negated comparison so that a NaN length counts as degenerate too.
            degenerate = degenerate || !(len[i] > 1e-12f);
            if (len[i] > 1e-12f) unit[i] = col[i] / len[i];
        }
        if (!degenerate) return;
        // A flattened axis keeps the direction the rotation alone gives it.
        const glm::quat r = t.rotation();
        const Vector3 fallback[3] = {r * Vector3(1, 0, 0), r * Vector3(0, 1, 0), r * Vector3(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
            if (!(len[i] > 1e-12f)) unit[i] = fallback[i];
    }
    Vector3 Point(Vector3 p) const { return Vector3(m * glm::vec4(p, 1.0f)); }
};
}  // namespace

WorldShape BoxCollider::worldShape() const {
    const Frame f(*transform());
    const Vector3 half = glm::abs(size) * 0.5f * Vector3(f.len[0], f.len[1], f.len[2]);
    return WorldShape::Box(f.Point(center), half, f.unit);
}

WorldShape SphereCollider::worldShape() const {
    const Frame f(*transform());
    return WorldShape::Sphere(f.Point(center),
                              std::fabs(radius) * std::fmax(f.len[0], std::fmax(f.len[1], f.len[2])));
}

WorldShape CapsuleCollider::worldShape() const {
    const Frame f(*transform());
    // A direction outside 0 to 2 falls back to y, which also keeps k a valid index into the
    // frame's arrays.
    const int k = direction >= 0 && direction <= 2 ? direction : 1;
    const float r = std::fabs(radius) * std::fmax(f.len[(k + 1) % 3], f.len[(k + 2) % 3]);
    // The height includes the caps: height 2, radius 0.5 and a scale of 3 along the axis alone
    // leave 3 - 0.5 = 2.5 each way. When the caps use up the height the core clamps to 0, and the
    // capsule is a sphere of radius r.
    const float halfCore = std::fmax(0.0f, std::fabs(height) * f.len[k] * 0.5f - r);
    const Vector3 c = f.Point(center);
    return WorldShape::Capsule(c - f.unit[k] * halfCore, c + f.unit[k] * halfCore, r);
}

}  // namespace engine
