/*
 * Advances the clock before the drone, and streams the course before looking for triggers, so the
 * triggers returned belong to the course as this frame leaves it.
 */
#include "run/jet/jet_flight.h"

#include "engine/core/transform.h"
#include "framework/time/time_provider.h"
#include "run/jet/jet_gap.h"
#include "run/player/player_entity.h"
#include "run/views/view_game_header.h"

namespace Quorvin::Orvex::Game {

const std::vector<Trigger*>& JetFlightStep(PlayerEntity& player, CourseState& course, float& gameTime,
                                           ViewGameHeader* header, float pickupRadius) {
    const float dt = TimeProvider::deltaTime;
    gameTime += dt;
    // The cooldown indicator stays empty while the jet flies.
    if (header != nullptr) header->SetPowerupCooldown(2.0f);

    engine::Transform* self = player.transform();
    const engine::Vector3 p = self->localPosition();
    self->SetLocalPosition({p.x, p.y, player.Distance()});
    // With dt 0.02 and speed 20 this asks for 0.02 × 5 × 20 = 2 more, after z was set from the
    // distance before the step.
    player.IncreaseDistance(dt * kJetSpeedMultiplier * player.speed, true);
    player.Tick();
    UpdateJetCourse(course, self->localPosition().z, player.Distance());
    if (header != nullptr) header->SetDistance(player.Distance());
    return player.CheckTriggers(pickupRadius);
}

}  // namespace Quorvin::Orvex::Game
