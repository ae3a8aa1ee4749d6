// EnemyFollower: an enemy that homes in on the drone while drifting forward with the course.
#pragma once

#include "data/run/distance_activated.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Quorvin::Orvex::Game {

class PlayerEntity;

class EnemyFollower : public engine::Component, public IDistanceActivated {
public:
    float activationOffset = 0.0f;
    PlayerEntity* player = nullptr;  // the scene's, found by Initialize when not set
    float speed = 6.0f;
    engine::Vector3 dirNormalized{0.0f};  // the last direction to the drone

    // Homing is slowed across the course so that a follower can be dodged sideways.
    static constexpr float kSidewaysShare = 0.4f;
    // The forward drift: the player's speed divided by this.
    static constexpr float kDriftDivider = 1.6f;

    float GetDistance() const override;
    void Tick() override;
    // A reused chunk leaves its followers where they stopped.
    void OnReset() override {}
    void Initialize() override;
};

// The PlayerEntity of the loaded scenes (inactive ones too); null when there is none.
PlayerEntity* FindScenePlayer();

}  // namespace Quorvin::Orvex::Game
