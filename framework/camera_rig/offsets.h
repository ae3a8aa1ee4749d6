// Offsets of the camera rig: displacements added after each step, shown but never fed back (the
// next step starts from the rig's saved pose).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace Marrowby::Observers {

class Observer;
using Space = engine::Transform::Space;

class Offset : public engine::Behaviour {
public:
    virtual void Apply(Observer& observer, float deltaTime) = 0;
    // Whether each application moves the offset's own state on (a running shake): such an offset
    // needs every step, so the rig never rests while it has one.
    virtual bool KeepsTime() const { return false; }
};

class TranslationOffset : public Offset {
public:
    engine::Vector3 translation{0.0f};
    Space space = Space::Self;
    void Apply(Observer& observer, float deltaTime) override;
};

class RotationOffset : public Offset {
public:
    engine::Vector3 rotation{0.0f};  // Euler angles
    Space space = Space::Self;
    void Apply(Observer& observer, float deltaTime) override;
};

// A sine per axis on the engine's game time: sin(τ × speed + offset) × amount.
class WobbleOffset : public Offset {
public:
    struct Settings {
        engine::Vector3 speed{0.0f};
        engine::Vector3 amount{0.0f};
        engine::Vector3 offset{0.0f};
    };
    Settings translationSettings;
    Settings rotationSettings;
    Space space = Space::Self;
    void Apply(Observer& observer, float deltaTime) override;
};

// One shake along a curve over `duration`, its motion read from the alpha of a noise texture.
class ShakeOffset : public Offset {
public:
    struct Settings {
        engine::AnimationCurve curve;
        float duration = 1.0f;
        engine::Vector3 translationRange{0.0f};
        float translationFrequency = 0.0f;
        engine::Vector3 rotationRange{0.0f};
        float rotationFrequency = 0.0f;
        Space space = Space::Self;
    };
    Settings settings;
    std::shared_ptr<engine::Texture2D> noiseTexture;
    float time = 0.0f;

    // Starts the shake again.
    void Run() { time = 0.0f; }
    void Apply(Observer& observer, float deltaTime) override;
    bool KeepsTime() const override { return true; }
};

}  // namespace Marrowby::Observers
