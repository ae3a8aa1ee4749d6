// GameSettings: the tuning every run is built from (health, motion, cameras, streaming reach, the chunk
// lists and tiers, the cosmetic catalogue); GameplayChunkTierDefinition and GameplayChunkTier: the
// difficulty tiers of the course. Loaded from content/run/settings/; links to other assets by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "framework/random/deck.h"

namespace Quorvin::Orvex::Core::Settings {
enum class GameMode;  // None 0, Defined 1, Daily 2
}

namespace Quorvin::Orvex::Game {

class GameplayChunkTemplate;
class PieceTemplate;
struct DroneDefinition;
struct SkinDefinition;
struct TrailDefinition;

// A difficulty tier as authored: the course length it lasts and the inclusive range of chunk difficulty.
struct GameplayChunkTierDefinition {
    float size = 0.0f;
    int32_t minDifficulty = 0;
    int32_t maxDifficulty = 0;
};

// A tier as a run uses it (built by the daily, endless and story-level machines).
struct GameplayChunkTier {
    float size = 0.0f;
    Deck<std::string> chunkIDs;  // each chunk in range, plain and with "_mirrored"
};

struct GameSettings {
    static constexpr std::string_view Folder = "run/settings";
    static constexpr std::string_view DefaultName = "GameSettings";

    float energyPenaltyOnObstacle = 0.15f;  // bar model: health lost on an obstacle
    float energyGainOnLife = 0.2f;          // bar model: health from a Life power-up
    float dailySpeedIncrease = 2.0f;        // percent of travel speed added at each daily checkpoint
    float distanceScoreMultiplier = 0.0f;
    float energyScoreMultiplier = 0.0f;
    float sensitivityMin = 0.0f;
    float sensitivityMax = 0.0f;
    float startHealth = 1.0f;
    float hpRestoredByPickup = 0.0f;
    float playerRepositionSpeed = 0.0f;
    engine::Vector2 gameArea{0.0f};  // width (x) and depth (y); chunks are centred at x = width / 2
    float travelSpeed = 0.0f;
    engine::AnimationCurve speedEaseIn;
    float speedEaseInTime = 0.0f;
    engine::AnimationCurve speedEaseOut;
    float speedEaseOutTime = 0.0f;
    float worldDistance = 0.0f;
    float gamePlayActivationDistance = 0.0f;
    float gameplayDistance = 0.0f;
    float gameplayDespawnOffset = 0.0f;
    float invulnerableTimeAfterDamage = 0.0f;
    const PieceTemplate* energyPickup = nullptr;         // a Trigger template, pooled as "Pickup"
    const PieceTemplate* bombExplosionEffect = nullptr;  // a PooledEffect template, pooled as "BombExplosion"
    engine::RenderTextureDescriptor renderTextureTemplate;
    std::vector<const DroneDefinition*> droneDefinitions;
    std::vector<const SkinDefinition*> skinDefinitions;
    std::vector<const TrailDefinition*> trailDefinitions;
    const GameplayChunkTemplate* chunkOverride = nullptr;  // authoring aid; usually none
    const GameplayChunkTemplate* jetStartChunk = nullptr;
    const GameplayChunkTemplate* jetEndChunk = nullptr;
    std::vector<const GameplayChunkTemplate*> allChunks;
    std::vector<const GameplayChunkTemplate*> dailyPowerupChunks;
    std::vector<GameplayChunkTierDefinition> tierDefinitions;  // in course order
    engine::AnimationCurve monumentChance;
    int32_t maxChunksWithoutMonument = 0;
    float cameraPlayerPitch = 25.0f;
    float cameraPlayerY = 5.5f;
    float cameraPlayerZ = -4.5f;
    float cameraPlayerFov = 70.0f;
    float cameraWorldPitch = 20.0f;
    float cameraWorldY = 40.0f;
    float cameraWorldFov = 85.0f;
    int32_t helpTextFailAmount = 3;
    // Run time only: set by each mode machine when it starts.
    Core::Settings::GameMode gameMode{};
};

}  // namespace Quorvin::Orvex::Game
