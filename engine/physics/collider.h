// Colliders: box, sphere and capsule volumes on game objects, seen by the physics queries and the
// trigger contacts; Rigidbody marks an object that takes part in trigger contacts. Nothing is
// simulated: the game moves every object through its transform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/physics/shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool isTrigger() const { return is_trigger_; }
    void SetIsTrigger(bool value) { is_trigger_ = value; }

    // Enabled, alive and on an object active in the hierarchy.
    bool Participates() const;
    int layer() const;
    // The Rigidbody on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;

    // The volume in world space now: the transform's rotation and scale (negative scale too)
    // applied to the local shape.
    virtual WorldShape worldShape() const = 0;
    Bounds bounds() const { return worldShape().Aabb(); }
    Vector3 ClosestPoint(Vector3 position) const { return worldShape().ClosestPoint(position); }

private:
    friend class Physics;
    bool enabled_ = true;
    bool is_trigger_ = false;
    size_t registry_index_ = 0;
    uint64_t contact_stamp_ = 0;  // the last contact step this collider took part in
};

class BoxCollider final : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    WorldShape worldShape() const override;
};

class SphereCollider final : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    WorldShape worldShape() const override;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the axis of its length: 0 x, 1 y, 2 z
    WorldShape worldShape() const override;
};

class Rigidbody final : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
};

}  // namespace engine
