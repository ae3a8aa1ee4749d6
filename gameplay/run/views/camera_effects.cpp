/*
 * Turns pickups, damage, death and the jet into animator parameters and short glitch bursts on the
 * camera. Start copies the authored glitch values into normal_. A burst then writes another preset
 * over the live glitch, waits, and writes normal_ back. The two static switches reach the camera
 * through instance, which Start sets.
 */
#include "gameplay/run/views/camera_effects.h"

#include "core/core_machine.h"
#include "core/settings/settings_controller.h"
#include "engine/animation/animator.h"
#include "engine/render/image_effects.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"

void CameraEffects::Start() {
    instance = this;
    if (glitch != nullptr) {
        // Copied before a burst can overwrite the live values: taken later, these six could hold a
        // LIGHT or HEAVY look, and NORMAL would restore that.
        normal_.randomEvery = glitch->randomEvery;
        normal_.interferenceDensity = glitch->interferenceDensity;
        normal_.interferenceMaxDisplacement = glitch->interferenceMaxDisplacement;
        normal_.tearingIntensity = glitch->tearingIntensity;
        normal_.tearingSpeed = glitch->tearingSpeed;
        normal_.tearingMaxDisplacement = glitch->tearingMaxDisplacement;
    }
    // Without a running core (a test scene) the effects stay as authored.
    if (Quorvin::Orvex::Core::Settings::Controller* settings =
            Quorvin::Orvex::Core::CoreMachine::Settings()) {
        if (bloom != nullptr) bloom->SetEnabled(settings->Bloom());
        if (glitch != nullptr) glitch->SetEnabled(settings->Glitch());
    }
}

void CameraEffects::SetJet(bool on) {
    if (animator != nullptr) animator->SetBool("isJet", on);
}

void CameraEffects::OnPickup() {
    if (animator != nullptr) animator->SetTrigger("CollectPickup");
}

void CameraEffects::OnDamage() {
    // The burst runs as a coroutine, so the animator trigger below fires without waiting for it to
    // end.
    StartCoroutine(Glitch(GlitchLevel::LIGHT));
    if (animator != nullptr) animator->SetTrigger("TakeDamage");
}

void CameraEffects::Die() {
    StartCoroutine(Glitch(GlitchLevel::HEAVY));
    if (animator != nullptr) animator->SetTrigger("TakeDamage");
}

void CameraEffects::SetGlitchLevel(GlitchLevel level) {
    const GlitchPreset* preset = nullptr;
    switch (level) {
        case GlitchLevel::NORMAL:
            preset = &normal_;
            break;
        case GlitchLevel::LIGHT:
            preset = &light_;
            break;
        case GlitchLevel::HEAVY:
            preset = &heavy_;
            break;
    }
    // preset stays null for a level outside the three cases.
    if (preset == nullptr || glitch == nullptr) return;
    glitch->randomEvery = preset->randomEvery;
    glitch->interferenceDensity = preset->interferenceDensity;
    glitch->interferenceMaxDisplacement = preset->interferenceMaxDisplacement;
    glitch->tearingIntensity = preset->tearingIntensity;
    glitch->tearingSpeed = preset->tearingSpeed;
    glitch->tearingMaxDisplacement = preset->tearingMaxDisplacement;
    glitch->RestartCycle();
}

engine::Routine CameraEffects::Glitch(GlitchLevel level) {
    SetGlitchLevel(level);
    // The preset stays on the camera while the routine is suspended here; the line after it runs
    // kGlitchHold seconds later.
    co_yield engine::WaitForSeconds{kGlitchHold};
    SetGlitchLevel(GlitchLevel::NORMAL);
}

void CameraEffects::SwitchBloom(bool enabled) {
    // Does nothing when there is no live camera; a camera that starts later reads the setting
    // itself in Start.
    if (CameraEffects* live = instance.Get(); live != nullptr && live->bloom != nullptr)
        live->bloom->SetEnabled(enabled);
}

void CameraEffects::SwitchGlitch(bool enabled) {
    if (CameraEffects* live = instance.Get(); live != nullptr && live->glitch != nullptr)
        live->glitch->SetEnabled(enabled);
}
