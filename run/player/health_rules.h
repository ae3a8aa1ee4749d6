// HealthRules: the steps by which a play state changes a run's health each frame, in either health model:
// drain, pickups, obstacles, the one hit a frame resolves, lives, and the power-up timers. The mode decides
// which steps it takes and in what order (see each mode's play state); the feedback (sounds, particles,
// camera, header) goes through the drone's PlayerEntity.
#pragma once

#include <cstdint>

#include "run/player/health_state.h"

namespace Quorvin::Orvex::Game {

struct GameSettings;
class PlayerEntity;

struct HealthRules {
    // A drain that leaves this much or less empties the health.
    static constexpr float kDrainFloor = 0.01f;
    // The tutorial never lets health fall below this.
    static constexpr float kTutorialFloor = 0.1f;

    // Where a pickup's energy goes: the wallet and the lifetime total (the core's CollectEnergy).
    using EnergySink = void (*)(int32_t amount);
    static EnergySink collectEnergy;

    // The most health a pickup or life can bring: the start health (bar) or the segments left (segment).
    static float Cap(const RunHealth& run, HealthModel model, const GameSettings& settings);

    // This frame's drain, outside the invulnerable window and when the drone's power-ups allow it. True
    // when, in the segment model, it cost a segment: a drain loss, resolved as a hit.
    static bool Drain(RunHealth& run, HealthModel model, const PlayerEntity& player, float frameTime);

    // An energy pickup: health (capped), energy into the run count, the wallet and the header. energy is
    // what the wallet gets: 1 in the tutorial, 3 elsewhere.
    static void CollectPickup(RunHealth& run, HealthModel model, PlayerEntity& player,
                              const GameSettings& settings, int32_t energy);

    // An obstacle touched: a star smashes it for a bonus, a jet passes through it. True when it is a hit
    // for this frame.
    static bool HitObstacle(RunHealth& run, HealthModel model, PlayerEntity& player,
                            const GameSettings& settings);

    // The frame's hit, once, after every trigger: obstacleHit from HitObstacle, drainLoss from Drain. True
    // when it cost health (outside the invulnerable window, not taken by the shield).
    static bool ResolveHit(RunHealth& run, HealthModel model, PlayerEntity& player,
                           const GameSettings& settings, bool obstacleHit, bool drainLoss);

    // A Life power-up. Bar: health up to the start health. Segment: a segment back while two or fewer
    // are in use.
    static void CollectLife(RunHealth& run, HealthModel model, PlayerEntity& player,
                            const GameSettings& settings);

    // A Star power-up: sound, the star itself and the pickup particle.
    static void CollectStar(RunHealth& run, PlayerEntity& player);

    // The star and jet timers, each only while it runs.
    static void TickPowerups(const RunHealth& run, PlayerEntity& player);

    // The tutorial's floor: below it, one segment and the floor's health.
    static void ApplyTutorialFloor(RunHealth& run);
};

}  // namespace Quorvin::Orvex::Game
