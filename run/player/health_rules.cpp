/*
 * Applies drain, pickups, obstacle hits and power-ups to the health of a run, under two models: a
 * bar with a fixed cap, or segments whose maximum shrinks with each loss. The state is kept in the
 * RunHealth passed in, and the player entity carries the effects and the display. Drain and
 * HitObstacle answer whether damage is due; ResolveHit takes such flags, charges the cost and
 * opens the invulnerable window that Drain and later hits respect.
 */
#include "run/player/health_rules.h"

#include <algorithm>
#include <cmath>

#include "data/run/game_settings.h"
#include "engine/render/particle_system.h"
#include "framework/sound/sounds.h"
#include "run/player/player_entity.h"
#include "run/views/camera_effects.h"
#include "run/views/view_game_header.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Game {

namespace {

void PlayParticle(engine::ParticleSystem* particle) {
    if (particle != nullptr) particle->Play();
}

void ShowEnergy(PlayerEntity& player, int32_t energyPickedUp) {
    if (player.gameHeader != nullptr) player.gameHeader->SetEnergyPickedUp(energyPickedUp);
}

}  // namespace

// A replaceable function pointer; setting it to null makes a pickup skip the crediting step.
HealthRules::EnergySink HealthRules::collectEnergy = &Core::CoreContext::CollectEnergy;

float HealthRules::Cap(const RunHealth& run, HealthModel model, const GameSettings& settings) {
    return model == HealthModel::Bar ? settings.startHealth : static_cast<float>(run.maxHealth);
}

bool HealthRules::Drain(RunHealth& run, HealthModel model, const PlayerEntity& player, float frameTime) {
    // The comparison is strict, so a window ending at 5.0 still protects at game time 5.0.
    if (!(run.invulnerableEnds < run.gameTime) || !player.ShouldDrain(run.health)) return false;
    run.health -= frameTime * run.drainSpeed;
    // A tiny remainder is cut to exactly 0, so health does not linger just above empty.
    if (run.health <= kDrainFloor) run.health = 0.0f;
    // With 3 segments, 2.1 rounds up to 3 and nothing is lost; at 2.0 the third segment is empty
    // and the answer is true. It stays true until ResolveHit lowers maxHealth.
    return model == HealthModel::Segment && std::ceil(run.health) < static_cast<float>(run.maxHealth);
}

void HealthRules::CollectPickup(RunHealth& run, HealthModel model, PlayerEntity& player,
                                const GameSettings& settings, int32_t energy) {
    Sounds::Play("Pickup");
    if (player.cameraEffects != nullptr) player.cameraEffects->OnPickup();
    run.health = std::min(run.health + settings.hpRestoredByPickup, Cap(run, model, settings));
    PlayParticle(player.pickupParticle);
    // The run counts pickups one by one, while the energy amount goes to the sink. The wallet is
    // refreshed after that, so it can show the new total.
    run.energyPickedUp += 1;
    ShowEnergy(player, run.energyPickedUp);
    if (collectEnergy != nullptr) collectEnergy(energy);
    if (player.gameHeader != nullptr) player.gameHeader->RefreshWalletEnergy();
}

bool HealthRules::HitObstacle(RunHealth& run, HealthModel model, PlayerEntity& player,
                              const GameSettings& settings) {
    // The star is tested before the jet, so a player with both gets the bonus. Either way the
    // obstacle costs nothing.
    if (player.hasStar()) {
        Sounds::Play("ObstacleDestroyed");
        const int32_t bonus = run.invincibilityEnergyBonus;
        run.health = std::min(run.health + settings.hpRestoredByPickup * static_cast<float>(bonus),
                              Cap(run, model, settings));
        PlayParticle(player.pickupParticle);
        run.energyPickedUp += bonus;
        ShowEnergy(player, run.energyPickedUp);
        return false;
    }
    if (player.hasJet()) {
        Sounds::Play("ObstacleDestroyed");
        return false;
    }
    return true;
}

// Every hit frame shows the damage; only a hit outside the invulnerable window costs anything. The shield
// takes obstacle hits, never a segment lost to the drain.
bool HealthRules::ResolveHit(RunHealth& run, HealthModel model, PlayerEntity& player,
                             const GameSettings& settings, bool obstacleHit, bool drainLoss) {
    if (!obstacleHit && !drainLoss) return false;
    const bool windowOver = run.invulnerableEnds < run.gameTime;
    // Only the segment model can lose a segment; under the bar model a drain flag counts as an
    // ordinary hit.
    const bool segmentLost = model == HealthModel::Segment && drainLoss;

    if (player.shielded() && !segmentLost) {
        if (!windowOver) return false;
        if (player.cameraEffects != nullptr) player.cameraEffects->OnDamage();
        Sounds::Play("TakeDamage");
        PlayParticle(player.crashParticle);
        player.DamageShield();
        run.invulnerableEnds = run.gameTime + settings.invulnerableTimeAfterDamage;
        return false;
    }

    Sounds::Play("TakeDamage");
    player.TakeDamage();
    PlayParticle(player.crashParticle);
    if (!windowOver) return false;
    if (model == HealthModel::Bar) {
        run.health -= settings.energyPenaltyOnObstacle;
        run.noDamage = false;
        run.invulnerableEnds = run.gameTime + settings.invulnerableTimeAfterDamage;
        player.UpdateHealth(run.health);
        run.damageCount += 1;
    } else {
        run.maxHealth -= 1;
        // With 3 segments and health 2.4, an obstacle leaves 2 and 2.0. After a drain loss at 2.0
        // health already fits the new maximum, so only the empty segment goes.
        run.health = std::min(run.health, static_cast<float>(run.maxHealth));
        run.invulnerableEnds = run.gameTime + settings.invulnerableTimeAfterDamage;
    }
    return true;
}

void HealthRules::CollectLife(RunHealth& run, HealthModel model, PlayerEntity& player,
                              const GameSettings& settings) {
    Sounds::Play("PowerupLife");
    if (model == HealthModel::Bar) {
        run.health = std::min(run.health + settings.energyGainOnLife, settings.startHealth);
        PlayParticle(player.pickupParticle);
        return;
    }
    // Works on started segments: 1.4 counts as 2 and becomes a full 3.0, while 2.1 counts as 3 and
    // gains nothing.
    const float segments = std::ceil(run.health);
    if (segments > 2.0f) return;
    run.maxHealth += 1;
    run.health = segments + 1.0f;
    player.UpdateHealth(run.health);
}

void HealthRules::CollectStar(RunHealth& run, PlayerEntity& player) {
    Sounds::Play("Pickup");
    player.CollectStar(run.gameTime);
    PlayParticle(player.pickupParticle);
}

void HealthRules::TickPowerups(const RunHealth& run, PlayerEntity& player) {
    if (player.hasStar()) player.TickStarDuration(run.gameTime);
    if (player.hasJet()) player.TickJetDuration(run.gameTime);
}

void HealthRules::ApplyTutorialFloor(RunHealth& run) {
    // Health at or above the floor is left alone. Below it, the run is held at the floor with a
    // single segment.
    if (run.health >= kTutorialFloor) return;
    run.maxHealth = 1;
    run.health = kTutorialFloor;
}

}  // namespace Quorvin::Orvex::Game
