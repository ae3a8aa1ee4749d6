// RunHealth: the health values of one run, embedded by each mode's context record, and HealthModel: which
// of the two ways of counting health a mode plays by. The rules that change these values each frame are in
// health_rules.h.
#pragma once

#include <cstdint>

namespace Quorvin::Orvex::Game {

// Bar: one float from 0 to the settings' start health (story levels, the daily challenge).
// Segment: whole segments; health is a float within maxHealth segments (tutorial, endless).
enum class HealthModel { Bar, Segment };

struct RunHealth {
    float health = 0.0f;
    int32_t maxHealth = 0;          // segment model: the segments left
    float invulnerableEnds = 0.0f;  // game time until which hits are ignored
    float gameTime = 0.0f;
    bool noDamage = true;  // until the first hit that costs health
    int32_t damageCount = 0;
    int32_t energyPickedUp = 0;
    float drainSpeed = 0.0f;  // health per second
    int32_t invincibilityEnergyBonus = 0;

    // The upgrade values handed to PlayerEntity::Setup.
    float shieldDrainProtection = 0.0f;
    float invincibilityDuration = 0.0f;
    float shieldDurability = 0.0f;
    float jetDuration = 0.0f;
};

}  // namespace Quorvin::Orvex::Game
