// GameEndlessContext: the record the endless scene's machine shares with its states: the clock's speed-up
// over a run (the time-scale ramp), the advertising rounds and the bonus they grant, the power-up plan,
// the run's health in segments, the streamed course, the jet and the render texture of the run cameras.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/run/reward_ad.h"
#include "data/triggers/trigger_type.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "run/player/health_state.h"
#include "run/streaming/course_state.h"

namespace engine {
class RawImage;
}
class GlobalLaser;

namespace Quorvin::Orvex::Game {

class PlayerEntity;
struct GameSettings;

namespace Endless {

// One entry of the power-up plan: the next power-up of the type goes into the first new chunk whose end
// reaches distance (a course position of the current run).
struct PowerupSpawn {
    float distance = 0.0f;
    TriggerType type = TriggerType::Shield;
};

// The run as it stood when the drone crashed, frozen for the result screen: the bests are stored from it
// once, never from the glide that follows nor again on a return from a page.
struct RunOutcome {
    bool pending = false;  // a result is due: the next result-screen entry is the first after the run
    float distance = 0.0f;
    int32_t energy = 0;
};

class GameEndlessContext {
public:
    // The time-scale ramp: 1 at reset; the last three copied from the machine.
    float timeScale = 1.0f;
    float unscaledTimePassed = 0.0f;  // engine seconds of play since the reset
    float timeUntilMaxTimeScale = 0.0f;
    engine::AnimationCurve timeScaleCurve;
    float maxTimeScale = 1.0f;

    // The advertising rounds: restarts until the next offer or interstitial, and the bonus of this run
    // (or the one being offered).
    int32_t rewardedAdCooldownRounds = 0;
    int32_t interstitialCooldownRounds = 0;
    std::vector<const AdReward*> adRewards;
    const AdReward* activeAdReward = nullptr;

    // The power-up plan.
    std::vector<TriggerType> powerupTypes;
    std::vector<PowerupSpawn> powerupSpawns;

    // Health (segments), drain and the upgrade values: health, maxHealth, invulnerableEnds, gameTime,
    // energyPickedUp, drainSpeed, invincibilityEnergyBonus, invincibilityDuration, shieldDurability,
    // shieldDrainProtection, jetDuration.
    RunHealth run;
    // worldDeck, monumentDeck, chunksWithoutMonument, pool, world, gameplay, tierIndex,
    // tierSize, gameplayTiers.
    CourseState course;

    engine::Vector2 renderTextureBaseSize{0.0f};
    float renderTextureScale = 1.0f;
    engine::RawImage* renderTextureTarget = nullptr;
    engine::RenderTextureDescriptor renderTextureDescriptor;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    float speedEaseOutTime = 0.0f;  // seconds of glide left after the crash

    // The jet: when the button may be used again (game time), the cooldown length, and how far it collects.
    float powerupReadyTime = 0.0f;
    float powerupCooldown = 0.0f;
    float jetPickupRadius = 0.0f;

    RunOutcome outcome;

    // Makes the render texture again at ceil(base size x scale) and points the run cameras at it.
    void UpdateRenderTexture();
    // Advances the ramp by the engine's frame time and sets the application clock's speed from it:
    // 1 + curve(time played / time to the end) x (max - 1).
    void IncreaseTimeScale(float engineFrameTime);
    // The distance to the next power-up of the type, drawn from its spawn-rate upgrade (shortened by the
    // "more pickups" bonus); 0 for a type that is no power-up.
    float PowerupToDistance(TriggerType powerup) const;
    // The active bonus when it is of that type, else null.
    const AdReward* ActiveReward(AdReward::Type type) const;
    // The result screen's score: ceil(energy x its multiplier) + floor(distance x its multiplier).
    int32_t Score(int32_t energy, float distance) const;
};

}  // namespace Endless
}  // namespace Quorvin::Orvex::Game
