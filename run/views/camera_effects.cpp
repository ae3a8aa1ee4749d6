/*
 * Turns the events of a run into camera feedback: animator parameters for jet, pickup and damage,
 * and timed presets written into the glitch effect. A glitch writes its level at once and books an
 * end time in a slot; the per-frame update polls the slots and writes the normal preset back when
 * one runs out, so the component has to keep updating for a glitch to end. The effects and the
 * animator are optional, and each use checks for null.
 */
#include "run/views/camera_effects.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/render/image_effects.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"

void CameraEffects::Start() {
    instance = this;
    // The animator learns its parameters now, not on the first pickup or hit of a run.
    if (animator != nullptr) {
        animator->DeclareParameter("isJet", engine::AnimatorParameterType::Bool);
        animator->DeclareParameter("CollectPickup", engine::AnimatorParameterType::Trigger);
        animator->DeclareParameter("TakeDamage", engine::AnimatorParameterType::Trigger);
    }
    // The levels are written into these same fields, so the authored values must be copied before
    // the first one; a later copy would make a hit's look the normal one.
    if (glitch != nullptr) {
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
    Glitch(GlitchLevel::LIGHT);
    if (animator != nullptr) animator->SetTrigger("TakeDamage");
}

void CameraEffects::Die() {
    Glitch(GlitchLevel::HEAVY);
    if (animator != nullptr) animator->SetTrigger("TakeDamage");
}

void CameraEffects::SetGlitchLevel(GlitchLevel level) {
    // Stays null for a value outside the three, which the check below turns into no change at all.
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
    if (preset == nullptr || glitch == nullptr) return;
    glitch->randomEvery = preset->randomEvery;
    glitch->interferenceDensity = preset->interferenceDensity;
    glitch->interferenceMaxDisplacement = preset->interferenceMaxDisplacement;
    glitch->tearingIntensity = preset->tearingIntensity;
    glitch->tearingSpeed = preset->tearingSpeed;
    glitch->tearingMaxDisplacement = preset->tearingMaxDisplacement;
    glitch->RestartCycle();
}

void CameraEffects::Glitch(GlitchLevel level) {
    // As a routine started now would: the hold counts from this frame's time and ends no earlier than
    // the next frame; nothing starts on an inactive object.
    if (!gameObject()->activeInHierarchy()) {
        engine::Debug::LogError("Coroutine couldn't be started because the the game object '" + name() +
                                "' is inactive!");
        return;
    }
    SetGlitchLevel(level);
    int slot = 0;
    // The first free slot wins. With all eight taken the search ends on the smallest end time: of
    // 5.1, 5.0 and 5.2 it picks the slot holding 5.0.
    for (int i = 0; i < kGlitchSlots; ++i) {
        if (glitchEnds_[i] == 0.0) {
            slot = i;
            break;
        }
        if (glitchEnds_[i] < glitchEnds_[slot]) slot = i;
    }
    glitchEnds_[slot] = engine::Time::timeAsDouble() + kGlitchHold;
    // Update skips the slot until the frame count has passed this number.
    glitchStartFrame_[slot] = engine::Time::frameCount();
}

int CameraEffects::RunningGlitches() const {
    int n = 0;
    for (double end : glitchEnds_) n += end != 0.0;
    return n;
}

// Each slot ends by itself: hits at 5.0 and 5.1 write the normal preset at about 5.2 and again at
// about 5.3, so the first end already clears the second hit's look.
void CameraEffects::Update() {
    for (int i = 0; i < kGlitchSlots; ++i) {
        if (glitchEnds_[i] == 0.0 || engine::Time::frameCount() <= glitchStartFrame_[i] ||
            engine::Time::timeAsDouble() < glitchEnds_[i])
            continue;
        glitchEnds_[i] = 0.0;
        SetGlitchLevel(GlitchLevel::NORMAL);
    }
}

// Disabling the component alone leaves the object active; the slots then keep their end times and
// run out once updates resume.
void CameraEffects::OnDisable() {
    // A routine stops with its object; so does a glitch's end.
    if (!gameObject()->activeInHierarchy())
        for (double& end : glitchEnds_) end = 0.0;
}

void CameraEffects::SwitchBloom(bool enabled) {
    if (CameraEffects* live = instance.Get(); live != nullptr && live->bloom != nullptr)
        live->bloom->SetEnabled(enabled);
}

void CameraEffects::SwitchGlitch(bool enabled) {
    if (CameraEffects* live = instance.Get(); live != nullptr && live->glitch != nullptr)
        live->glitch->SetEnabled(enabled);
}
