// Modifiers of the camera rig: each turns or moves the camera before a step of the rig.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Marrowby::Observers {

class Observer;

class Modifier : public engine::Behaviour {
public:
    virtual void Apply(Observer& observer, float deltaTime) = 0;
};

// Turns the camera toward a fixed pitch, keeping its yaw and roll.
class PitchModifier : public Modifier {
public:
    float pitch = 0.0f;
    float speed = 1.0f;
    bool snap = false;
    void Apply(Observer& observer, float deltaTime) override;
};

// Turns the camera toward a fixed yaw, keeping its pitch and roll.
class YawModifier : public Modifier {
public:
    float yaw = 0.0f;
    float speed = 1.0f;
    bool snap = false;
    void Apply(Observer& observer, float deltaTime) override;
};

// Turns the camera toward the yaw of a target.
class MatchTargetYawModifier : public Modifier {
public:
    engine::Transform* target = nullptr;
    float speed = 1.0f;
    bool snap = false;
    void Apply(Observer& observer, float deltaTime) override;
};

}  // namespace Marrowby::Observers

// Orbits the camera about the point ahead of it at the focal distance, to a fixed pitch and yaw at
// once. `speed` and `snap` are kept for the scenes that set them.
class LookModifier : public Marrowby::Observers::Modifier {
public:
    float pitch = 0.0f;
    float yaw = 0.0f;
    float speed = 1.0f;
    bool snap = false;
    void Apply(Marrowby::Observers::Observer& observer, float deltaTime) override;
};
