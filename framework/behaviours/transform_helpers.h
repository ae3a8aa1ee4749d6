// Small transform helpers that authors place on scene objects: following another transform on the
// ground plane, spinning at a constant rate, and turning toward a target once.
//
// Sections: MatchTransformTranslation · SimpleRotation · SimpleTransformLookAt
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

// Follows `track` in x and z (keeping its own height) and copies its local rotation, touching the
// transform only when the track has moved or turned.
class MatchTransformTranslation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> track;
    engine::Vector3 cachedPosition{0.0f};
    engine::Vector3 cachedRotation{0.0f};

    void Start() override;
    void Update() override;
    // Joins the track at once (a new track is otherwise joined when it next moves).
    void Snap();
};

// Turns by RotationAxis degrees per second of the game's clock about each local axis.
class SimpleRotation : public engine::Behaviour {
public:
    engine::Vector3 RotationAxis{0.0f};

    void Update() override;
};

// On start, turns part of the way toward the target: by speed times the clock's last step.
class SimpleTransformLookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 rotationOffset{0.0f};  // kept for the scenes; the turn ignores it
    float speed = 1.0f;

    void Start() override;
};
