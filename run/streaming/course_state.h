// CourseState: the streaming state of a run's course, embedded in the context of every mode (tutorial,
// story levels, daily, endless): the scenery and gameplay pieces in the scene, the pool they come from,
// the decks that choose them and the position in the mode's source of gameplay pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/levels/level_definition.h"  // DefinedChunk: one entry of a story level's chunk list
#include "framework/pools/procedural_pool.h"
#include "framework/random/deck.h"

namespace engine {
class Transform;
}

namespace Quorvin::Orvex::Game {

class GameplayChunk;
class GameplayChunkTemplate;
class WorldChunk;
struct GameSettings;

// Which mode streams the course: it decides the pools, the monument rule, the reach and the source of
// gameplay pieces.
enum class CourseMode { Tutorial, Story, Daily, Endless };

// A difficulty tier as the course deals it: the length it lasts and the ids of its chunks.
struct CourseTier {
    float size = 0.0f;
    Deck<std::string_view> chunkIDs{0};
};

struct CourseState {
    CourseMode mode = CourseMode::Daily;
    engine::Transform* root = nullptr;  // the mode machine's object: the parent of every piece
    const GameSettings* settings = nullptr;

    // The pieces in the scene, in course order (ascending z).
    std::vector<WorldChunk*> world;
    std::vector<GameplayChunk*> gameplay;
    std::unique_ptr<ProceduralPools::ProceduralPool> pool;
    Deck<std::string_view> worldDeck{0};
    Deck<std::string_view> monumentDeck{0};
    int32_t chunksWithoutMonument = 0;
    // The blast effects the gameplay pieces built so far can hold at once: a bomb keeps an effect per
    // obstacle its blast reached until its piece is shown again (counted as bombs x obstacle colliders
    // of each copy).
    int32_t blastEffectsHeld = 0;

    // Daily and endless.
    std::vector<CourseTier> gameplayTiers;
    int32_t tierIndex = 0;
    float tierSize = 0.0f;
    // Story levels: the level's list, and the pool id of each entry.
    const std::vector<DefinedChunk>* definedChunks = nullptr;
    std::vector<std::string_view> definedChunkIds;
    int32_t nextChunkIndex = 0;
    // The tutorial's lesson step.
    int32_t tutorialState = 0;

    // When set, gameplay pieces come from here instead of the mode's own source (the endless power-up
    // plan, the jet gap). Null: nothing more is appended this frame.
    std::function<GameplayChunk*(CourseState&)> source;
    // When set, called for each gameplay piece just appended and shown, before the next one is taken
    // (the endless power-up plan places its power-ups here).
    std::function<void(CourseState&, GameplayChunk&)> onAppended;

    // The pool ids the decks and lists deal, owned here so that dealing them copies no string.
    std::set<std::string, std::less<>> ids;

    // An id kept in `ids`, valid as long as the state.
    std::string_view Intern(std::string id) { return *ids.insert(std::move(id)).first; }
};

}  // namespace Quorvin::Orvex::Game
