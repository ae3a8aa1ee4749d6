// Image effects on a camera: bloom and glitch. Headless they are their parameters and enabled flag;
// the desktop back end draws them. The glitch runs its own cycle of quiet and glitching spells.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class BloomEffect final : public Behaviour {
public:
    float intensity = 1.0f;
    float threshold = 1.0f;
    float softKnee = 0.5f;
    float radius = 2.5f;
};

class GlitchEffect final : public Behaviour {
public:
    // Seconds between glitching spells and their length, drawn afresh for each spell.
    Vector2 randomEvery{0.1f, 0.4f};
    Vector2 randomDuration{0.05f, 0.2f};
    float interferenceDensity = 30.0f;
    float interferenceMaxDisplacement = 100.0f;
    float tearingIntensity = 1.0f;
    float tearingSpeed = 2.0f;
    float tearingMaxDisplacement = 0.5f;

    bool isGlitching() const { return glitching_; }
    float activeDuration() const { return active_duration_; }
    float everyTimer() const { return every_timer_; }
    float everyInterval() const { return every_interval_; }

    // A fresh spell length, not glitching now, and the quiet interval run out so that the next
    // frame starts a spell.
    void RestartCycle();

    void Update() override;

private:
    // The effect has its own generator so that it never shifts the game's random sequence.
    float Draw(Vector2 range);
    uint32_t rng_ = 0x9E3779B9u;
    bool glitching_ = false;
    float active_timer_ = 0.0f;
    float active_duration_ = 0.1f;
    float every_timer_ = 0.0f;
    float every_interval_ = 0.25f;
};

}  // namespace engine
