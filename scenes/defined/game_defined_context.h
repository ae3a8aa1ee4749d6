// GameDefinedContext: the record a story-level scene's machine shares with its states: the level, the
// run's health and power-up values, the streamed course, the render texture the run cameras draw into,
// and the hand-over from the end of a run to its result screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/triggers/trigger_type.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "run/player/health_state.h"
#include "run/streaming/course_state.h"

namespace engine {
class RawImage;
}
class GlobalLaser;

namespace Quorvin::Orvex::Game {

class LevelDefinition;
class PlayerEntity;
struct GameSettings;

namespace Defined {

// How the run that just ended left the drone, written once by the play state when it ends; the result
// screens grade and save from it on the entry that follows, never again on a return from a page.
struct RunOutcome {
    bool pending = false;   // a result is due: the next result-screen entry is the first after the run
    float distance = 0.0f;  // the drone's run distance when the run ended
};

class GameDefinedContext {
public:
    bool completed = false;  // the goal was reached in this run (cleared when the victory screen is left)
    std::vector<TriggerType> powerupTypes;

    // Health, power-up and drain values, hits and pickups: noDamage, drainSpeed, invincibilityEnergyBonus,
    // invincibilityDuration, jetDuration, shieldDurability, shieldDrainProtection, health, damageCount,
    // energyPickedUp, invulnerableEnds, gameTime.
    RunHealth run;
    // The pool, the scenery decks and pieces, the gameplay pieces and the position in the level's list
    // (worldDeck, monumentDeck, chunksWithoutMonument, pool, world, gameplay,
    // nextChunkIndex).
    CourseState course;

    engine::Vector2 renderTextureBaseSize{0.0f};
    float renderTextureScale = 1.0f;
    engine::RawImage* renderTextureTarget = nullptr;
    engine::RenderTextureDescriptor renderTextureDescriptor;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    float speedEaseOutTime = 0.0f;               // seconds of fly-on left after the run ended
    LevelDefinition* levelDefinition = nullptr;  // an asset: its saved progress is written here

    // Per run, cleared by every reset (a restart in the same scene must not see the last run's counts
    // as changes): the distance flown and the counts the stem music follows.
    float playerDistance = 0.0f;
    int32_t hitCountLast = 0;
    int32_t energyCountLast = 0;
    int32_t stemStepBuffer = 0;

    RunOutcome outcome;

    // Makes the render texture again at ceil(base size x scale), points both run cameras and the raw
    // image at it, and maps touches onto its pixels.
    void UpdateRenderTexture();
};

}  // namespace Defined
}  // namespace Quorvin::Orvex::Game
