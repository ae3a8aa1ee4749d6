// PlayerEntity, health half: the shield, star and jet with their timers and feedback, damage, death and
// goal feedback, the health display, the reset of all of it, and the trigger sweep.
//
// Sections: power-ups · damage and display · reset · sweep
#include <algorithm>
#include <cmath>

#include "data/triggers/trigger.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "framework/sound/sounds.h"
#include "run/player/player_entity.h"
#include "run/views/camera_effects.h"
#include "run/views/invulnerable_sound.h"
#include "run/views/view_game_header.h"

namespace Quorvin::Orvex::Game {

namespace {

// The jet's loop sound: open and closed.
constexpr float kMixerOpen = 0.0f;
constexpr float kMixerClosed = -80.0f;
// How fast the music leaves the invulnerable snapshot when a run is reset mid-star.
constexpr float kResetSnapshotFade = 0.5f;

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void SetJetIdle(const std::shared_ptr<engine::AudioMixer>& mixer, float decibels) {
    if (mixer) mixer->SetFloat("JetIdle", decibels);
}

}  // namespace

// --- power-ups -------------------------------------------------------------------------------------------

void PlayerEntity::CollectShield() {
    if (shielded_) return;
    shielded_ = true;
    if (shieldAnimator != nullptr) shieldAnimator->SetBool("Active", true);
    Sounds::Play("ShieldUp");
}

void PlayerEntity::DamageShield() {
    if (!extraShieldHitSpent && engine::Random::value() < shieldDurability) {
        extraShieldHitSpent = true;
        if (shieldAnimator != nullptr) shieldAnimator->SetTrigger("TakeDamage");
        return;
    }
    shielded_ = false;
    extraShieldHitSpent = false;
    if (shieldAnimator != nullptr) shieldAnimator->SetBool("Active", false);
    Sounds::Play("ShieldDown");
}

void PlayerEntity::CollectStar(float gameTime) {
    starPowerEnds = gameTime + invincibilityDuration;
    hasStar_ = true;
    starAnimEnds = starPowerEnds - invincibilityAnimationTime;
    starIsEnding = false;
    SetInvulnerableFeedback(true);
}

void PlayerEntity::TickStarDuration(float gameTime) {
    if (!starIsEnding && gameTime > starAnimEnds) {
        starIsEnding = true;
        SetInvulnerableFeedback(false);
    }
    if (gameTime > starPowerEnds) hasStar_ = false;
}

void PlayerEntity::CollectJet(float gameTime) {
    jetPowerEnds = gameTime + jetDuration;
    jetAudioDelayed = false;
    hasJet_ = true;
    jetAudioLoopDelayEnds = gameTime + jetAudioLoopDelay;
    jetAnimEnds = jetPowerEnds - jetAnimationTime;
    jetIsEnding = false;
    SetJetFeedback(true);
}

void PlayerEntity::TickJetDuration(float gameTime) {
    // The loop sound waits for the start sound to play out.
    if (!jetAudioDelayed && gameTime > jetAudioLoopDelayEnds) {
        jetAudioDelayed = true;
        SetJetIdle(sfxAudioMixer, kMixerOpen);
    }
    if (!jetIsEnding && gameTime > jetAnimEnds) {
        jetIsEnding = true;
        SetJetFeedback(false);
    }
    if (gameTime > jetPowerEnds) {
        hasJet_ = false;
        Sounds::Play("JetEnd");
        SetJetIdle(sfxAudioMixer, kMixerClosed);
        if (droneAnimator != nullptr) droneAnimator->SetTrigger("JetOff");
    }
}

void PlayerEntity::ResetJet() {
    if (!hasJet_) return;
    jetIsEnding = true;
    SetJetFeedback(false);
    Sounds::Play("JetEnd");
    SetJetIdle(sfxAudioMixer, kMixerClosed);
    if (droneAnimator != nullptr) droneAnimator->SetTrigger("JetOff");
}

void PlayerEntity::SetInvulnerableFeedback(bool on) {
    if (droneEffectsAnimator != nullptr) droneEffectsAnimator->SetBool("isInvulnerable", on);
    if (gameHeader != nullptr) gameHeader->SetInvulnerable(on);
}

void PlayerEntity::SetJetFeedback(bool on) {
    if (on) Sounds::Play("JetStart");
    if (droneEffectsAnimator != nullptr) droneEffectsAnimator->SetBool("isJet", on);
    if (on && droneAnimator != nullptr) droneAnimator->SetTrigger("JetOn");
    if (gameHeader != nullptr) gameHeader->SetJet(on);
    if (cameraEffects != nullptr) cameraEffects->SetJet(on);
}

// A shield with full protection stops the drain outright; a partial one only guards the last of the
// health.
bool PlayerEntity::ShouldDrain(float health) const {
    if (shielded_ && (health < shieldDrainProtection || shieldDrainProtection == 1.0f)) return false;
    return !hasStar_ && !hasJet_;
}

// --- damage and display ----------------------------------------------------------------------------------

void PlayerEntity::TakeDamage() {
    if (cameraEffects != nullptr) cameraEffects->OnDamage();
    if (droneAnimator != nullptr) droneAnimator->SetTrigger("impact");
}

void PlayerEntity::Die() {
    if (cameraEffects != nullptr) cameraEffects->Die();
    Sounds::Play("BombExplode");
    if (droneAnimator != nullptr) {
        droneAnimator->SetFloat("x_movement", 0.0f);
        droneAnimator->SetFloat("y_movement", 0.0f);
    }
    if (shieldAnimator != nullptr) shieldAnimator->SetBool("Active", false);
    shielded_ = false;
    SetTrailLine(1, false);
    SetTrailLine(2, false);
}

void PlayerEntity::EnterGoal() {
    if (droneEffectsAnimator == nullptr) return;
    droneEffectsAnimator->SetBool("Spawned", false);
    droneEffectsAnimator->SetTrigger("Despawn");
}

// The bar shows the fraction of the current segment: 2.0 is a full segment, 2.5 half of one. Nothing left
// is an empty bar, not the full one the fraction of 0 would give.
void PlayerEntity::UpdateHealth(float value) {
    const float fraction = value > 0.0f ? value - std::ceil(value) + 1.0f : 0.0f;
    const float fill = healthBarCurve.Evaluate(fraction);
    if (healthLeft != nullptr) healthLeft->SetFillAmount(fill);
    if (healthRight != nullptr) healthRight->SetFillAmount(fill);
    if (droneEffectsAnimator != nullptr) {
        droneEffectsAnimator->SetFloat("Health", value);
        droneEffectsAnimator->SetBool("Spawned", true);
    }
}

// --- reset -----------------------------------------------------------------------------------------------

void PlayerEntity::ResetPowerups() {
    const engine::Vector3 here = drone != nullptr ? drone->position() : transform()->position();
    lastTriggerCheck = here;
    lastTutorialTriggerCheck = here;
    triggers.clear();
    tutorialTriggers.clear();
    extraShieldHitSpent = false;
    starPowerEnds = 0.0f;
    starAnimEnds = 0.0f;
    starIsEnding = false;

    if (shielded_) {
        shielded_ = false;
        if (shieldAnimator != nullptr) shieldAnimator->SetBool("Active", false);
    }
    // A star or jet still running ends without its usual sounds: the next run starts clean.
    if (hasStar_) {
        if (droneEffectsAnimator != nullptr) {
            droneEffectsAnimator->SetBool("isInvulnerable", false);
            droneEffectsAnimator->Play("InvulnerableOff", 1, 0.0f);
        }
        if (gameHeader != nullptr && gameHeader->effectsAnimator != nullptr) {
            gameHeader->effectsAnimator->SetBool("isInvulnerable", false);
            gameHeader->effectsAnimator->Play("DroneInvulnerableOff", -1, 0.0f);
        }
        if (InvulnerableSound* sound = InvulnerableSound::instance.Get())
            sound->SetMixerSettings(false, kResetSnapshotFade);
        hasStar_ = false;
    }
    if (hasJet_) {
        if (droneEffectsAnimator != nullptr) {
            droneEffectsAnimator->SetBool("isJet", false);
            droneEffectsAnimator->Play("DroneJetOff", 2, 0.0f);
        }
        if (gameHeader != nullptr && gameHeader->effectsAnimator != nullptr) {
            gameHeader->effectsAnimator->SetBool("isJet", false);
            gameHeader->effectsAnimator->Play("DroneJetOff", -1, 0.0f);
        }
        if (cameraEffects != nullptr) cameraEffects->SetJet(false);
        hasJet_ = false;
    }
}

// --- sweep -----------------------------------------------------------------------------------------------
// Two looks per frame: straight down onto the last point (what the drone sits in), and along the path
// from the last point to the drone (what it crossed). A path cast that starts inside a volume does not
// report it, so a trigger the drone stays inside comes from the first look alone, which drops it on the
// frame after it was listed: it is listed on alternate frames.

const std::vector<Trigger*>& PlayerEntity::CheckTriggers() {
    return Sweep(-1.0f);
}

const std::vector<Trigger*>& PlayerEntity::CheckTriggers(float radius) {
    return Sweep(radius);
}

const std::vector<Trigger*>& PlayerEntity::Sweep(float radius) {
    const bool wide = radius >= 0.0f;
    Trigger* inside =
        wide ? Trigger::AtPosition(lastTriggerCheck, radius) : Trigger::AtPosition(lastTriggerCheck);
    const bool listedBefore = inside != nullptr && Contains(triggers, inside);
    triggers.clear();
    if (inside != nullptr && !listedBefore && inside->enabled()) triggers.push_back(inside);

    const engine::Vector3 here = drone->position();
    const engine::Ray path(lastTriggerCheck, here - lastTriggerCheck);
    const float length = engine::Distance(lastTriggerCheck, here);
    if (wide)
        engine::Physics::SphereCastNonAlloc(path, radius, hits_, length,
                                            engine::Physics::DefaultRaycastLayers,
                                            engine::QueryTriggerInteraction::Collide);
    else
        engine::Physics::RaycastNonAlloc(path, hits_, length, engine::Physics::DefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& hit : hits_) {
        Trigger* trigger = hit.collider->GetComponentInParent<Trigger>();
        if (trigger != nullptr && !Contains(triggers, trigger)) triggers.push_back(trigger);
    }

    lastTriggerCheck = here;
    return triggers;
}

const std::vector<TutorialTrigger*>& PlayerEntity::CheckTutorialTriggers() {
    TutorialTrigger* inside = TutorialTrigger::AtPosition(lastTutorialTriggerCheck);
    const bool listedBefore = inside != nullptr && Contains(tutorialTriggers, inside);
    tutorialTriggers.clear();
    if (inside != nullptr && !listedBefore) tutorialTriggers.push_back(inside);

    const engine::Vector3 here = drone->position();
    const engine::Ray path(lastTutorialTriggerCheck, here - lastTutorialTriggerCheck);
    engine::Physics::RaycastNonAlloc(path, hits_, engine::Distance(lastTutorialTriggerCheck, here),
                                     engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& hit : hits_) {
        TutorialTrigger* trigger = hit.collider->GetComponentInParent<TutorialTrigger>();
        if (trigger != nullptr && !Contains(tutorialTriggers, trigger)) tutorialTriggers.push_back(trigger);
    }

    lastTutorialTriggerCheck = here;
    return tutorialTriggers;
}

}  // namespace Quorvin::Orvex::Game
