// GameDailyContext: the record the daily challenge's machine shares with its states: the attempt's health
// and power-up values, the day-seeded course, the speed that rises at each checkpoint, the jet's cooldown
// and gap, the render texture the run cameras draw into, and the counters of one attempt.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/triggers/trigger_type.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "framework/random/deck.h"
#include "run/jet/jet_gap.h"
#include "run/player/health_state.h"
#include "run/streaming/course_state.h"

namespace engine {
class RawImage;
}
class GlobalLaser;

namespace Quorvin::Orvex::Game {

class PlayerEntity;
struct GameSettings;

namespace Daily {

// The power-up plan: where the next power-up of a type would come.
struct PowerupSpawn {
    float distance = 0.0f;
    TriggerType type = TriggerType::Shield;
};

// The counters of one attempt, all zero when the reset starts it.
struct AttemptCounters {
    // The highest checkpoint paid in this attempt, by the play state or the jet: each is paid once.
    int32_t checkpointsPaid = 0;
    // The highest checkpoint whose speed-up the play state has applied (the jet applies none).
    int32_t lastCheckpoint = 0;
    int32_t lastDistance = 0;  // the whole distance last handled
    int32_t lastScore = 0;     // the score last stored
    int32_t energyCountLast = 0;
    int32_t hitCountLast = 0;
    int32_t stemStepBuffer = 0;
    float recordingTimer = 0.0f;
};

class GameDailyContext {
public:
    bool spawnPowerup = false;  // drawn each reset, read by nothing
    Deck<std::string_view> powerupIDDeck{0};
    std::vector<TriggerType> powerupTypes;
    std::vector<PowerupSpawn> powerupSpawns;

    // Health, hits, pickups and upgrade values (noDamage, drainSpeed, invincibility values, shield and
    // jet values, health, damageCount, energyPickedUp, invulnerableEnds, gameTime).
    RunHealth run;
    // The pool, scenery decks and pieces, tiers and gameplay pieces.
    CourseState course;

    engine::Vector2 renderTextureBaseSize{0.0f};
    float renderTextureScale = 1.0f;
    engine::RawImage* renderTextureTarget = nullptr;
    engine::RenderTextureDescriptor renderTextureDescriptor;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    float speedEaseOutTime = 0.0f;  // seconds of fly-on left after the attempt ended

    float currentSpeedMultiplier = 1.0f;  // raised at each checkpoint
    float powerupReadyTime = 0.0f;        // game time at which the jet is usable again (0: ready)
    float powerupCooldown = 0.0f;
    float jetPickupRadius = 0.0f;
    JetGap jetGap;  // where the last gap lies

    AttemptCounters attempt;
    // Set when an attempt has just ended; the result screen pays and reports on the entry that clears it,
    // never again on a return from a page or the sharing screen.
    bool runJustEnded = false;

    void UpdateRenderTexture();
};

}  // namespace Daily
}  // namespace Quorvin::Orvex::Game
