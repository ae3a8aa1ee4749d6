/*
 * Moves and turns an observer's transform by a fixed amount, a sine wave or curve-scaled noise.
 * Each Apply adds its displacement to the pose it finds, translation before rotation where there
 * are both. Only the shake carries a clock of its own between calls; the wobble depends on game
 * time and its settings alone.
 */
#include "framework/camera_rig/offsets.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "framework/camera_rig/observer.h"

namespace Marrowby::Observers {

namespace {
// Rows of the noise texture each axis reads, far enough apart that the axes move independently.
constexpr float kTranslationRows[3] = {0.439f, 0.929f, 0.653f};
constexpr float kRotationRows[3] = {0.107f, 0.641f, 0.199f};

engine::Vector3 Wave(const WobbleOffset::Settings& s, float tau) {
    return {std::sin(tau * s.speed.x + s.offset.x) * s.amount.x,
            std::sin(tau * s.speed.y + s.offset.y) * s.amount.y,
            std::sin(tau * s.speed.z + s.offset.z) * s.amount.z};
}

// Centres each sample on zero, so with alpha n in 0..1 an axis swings half its range either way.
// Range 2, n 0.75 and k 1 give 2 × 0.75 − 1 = 0.5.
engine::Vector3 Noise(const engine::Texture2D& noise, float u, const float (&rows)[3], engine::Vector3 range,
                      float k) {
    engine::Vector3 out;
    for (int axis = 0; axis < 3; ++axis) {
        const float n = noise.GetPixelBilinear(u, rows[axis]).a;
        out[axis] = k * (range[axis] * n - range[axis] * 0.5f);
    }
    return out;
}
}  // namespace

void TranslationOffset::Apply(Observer& observer, float) {
    observer.transform()->Translate(translation, space);
}

void RotationOffset::Apply(Observer& observer, float) {
    observer.transform()->Rotate(rotation, space);
}

void WobbleOffset::Apply(Observer& observer, float) {
    const float tau = engine::Time::time();
    observer.transform()->Translate(Wave(translationSettings, tau), space);
    observer.transform()->Rotate(Wave(rotationSettings, tau), space);
}

void ShakeOffset::Apply(Observer& observer, float deltaTime) {
    // The step that crosses the end still runs, with the curve position clamped: duration 1, time
    // 0.95 and a step of 0.1 evaluate at 1, and the next call returns here.
    if (time > settings.duration) return;
    time += deltaTime;
    // Tested after the clock moves, so a shake without a texture still runs out.
    if (!noiseTexture) return;
    const float k = settings.curve.Evaluate(std::clamp(time / settings.duration, 0.0f, 1.0f));
    const float tau = engine::Time::time();
    observer.transform()->Translate(Noise(*noiseTexture, tau * settings.translationFrequency,
                                          kTranslationRows, settings.translationRange, k),
                                    settings.space);
    observer.transform()->Rotate(
        Noise(*noiseTexture, tau * settings.rotationFrequency, kRotationRows, settings.rotationRange, k),
        settings.space);
}

}  // namespace Marrowby::Observers
