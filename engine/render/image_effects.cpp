/*
 * Runs the glitch effect's timing as two alternating states, quiet and glitching, each with a
 * timer fed by Time::deltaTime().
 */
#include "engine/render/image_effects.h"

#include "engine/loop/time.h"

namespace engine {

float GlitchEffect::Draw(Vector2 range) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so u is at least 0 and below 1; u = 0.5 in the range
    // (0.1, 0.4) gives 0.25.
    const float u = static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
    return range.x + (range.y - range.x) * u;
}

void GlitchEffect::RestartCycle() {
    active_duration_ = Draw(randomDuration);
    glitching_ = false;
    active_timer_ = 0.0f;
    every_timer_ = every_interval_;
}

void GlitchEffect::Update() {
    const float dt = Time::deltaTime();
    if (glitching_) {
        active_timer_ += dt;
        // Time past the end of a spell is dropped, and at most one change of state happens per
        // frame.
        if (active_timer_ >= active_duration_) {
            glitching_ = false;
            every_timer_ = 0.0f;
            every_interval_ = Draw(randomEvery);
            active_duration_ = Draw(randomDuration);
        }
    } else {
        every_timer_ += dt;
        if (every_timer_ >= every_interval_) {
            glitching_ = true;
            active_timer_ = 0.0f;
        }
    }
}

}  // namespace engine
