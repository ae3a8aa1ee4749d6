// CameraEffects: the run camera's feedback: the short glitch on damage and death, the pickup and jet
// animations, and the bloom and glitch switches of the settings. One live instance, reached statically.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {
class Animator;
class BloomEffect;
class Camera;
class GlitchEffect;
}  // namespace engine

class CameraEffects : public engine::Behaviour {
public:
    enum class GlitchLevel { NORMAL = 0, LIGHT = 1, HEAVY = 2 };

    // The six glitch values a level writes into the effect.
    struct GlitchPreset {
        engine::Vector2 randomEvery{0.1f, 0.4f};
        float interferenceDensity = 30.0f;
        float interferenceMaxDisplacement = 100.0f;
        float tearingIntensity = 1.0f;
        float tearingSpeed = 2.0f;
        float tearingMaxDisplacement = 0.5f;
    };

    // Set when the component starts; empty once it is destroyed.
    inline static engine::Ref<CameraEffects> instance;

    engine::Camera* cam = nullptr;
    engine::GlitchEffect* glitch = nullptr;
    engine::BloomEffect* bloom = nullptr;
    engine::Animator* animator = nullptr;  // bool "isJet"; triggers "CollectPickup", "TakeDamage"

    // normal_ is replaced at start by the glitch effect's authored values.
    GlitchPreset normal_{{0.1f, 0.4f}, 30.0f, 100.0f, 1.0f, 2.0f, 0.5f};
    GlitchPreset light_{{0.1f, 0.4f}, 15.0f, 20.0f, 0.5f, 2.0f, 0.25f};
    GlitchPreset heavy_{{0.1f, 0.4f}, 100.0f, 80.0f, 1.0f, 2.0f, 0.5f};

    // How long a damage or death glitch holds, in engine time.
    static constexpr float kGlitchHold = 0.2f;

    void Start() override;

    void SetJet(bool on);
    void OnPickup();
    // A light glitch and the damage animation.
    void OnDamage();
    // A heavy glitch and the damage animation.
    void Die();
    // Copies the level's preset into the effect and restarts its cycle; a level outside the three does
    // nothing.
    void SetGlitchLevel(GlitchLevel level);
    // The level, then after kGlitchHold of engine time the normal preset. Several run side by side,
    // each ending on the normal preset; they live in fixed slots, so a hit costs no allocation.
    void Glitch(GlitchLevel level);
    // Glitches still waiting to end.
    int RunningGlitches() const;

    void Update() override;
    void OnDisable() override;

    // The settings' switches: act on the live instance, when there is one.
    static void SwitchBloom(bool enabled);
    static void SwitchGlitch(bool enabled);

private:
    // The engine time at which each running glitch ends; 0 for a free slot. More glitches than slots
    // within one hold take over the slot that ends first, whose end the later one's covers.
    static constexpr int kGlitchSlots = 8;
    double glitchEnds_[kGlitchSlots] = {};
    long long glitchStartFrame_[kGlitchSlots] = {};
};
