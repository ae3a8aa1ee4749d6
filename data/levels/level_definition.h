// LevelDefinition: one story level as authored (its chunk sequence, scenery, scoring) with the player's
// saved progress on it, LevelData, kept as one JSON record under the level's id in the preference store.
// LevelState: where a level (or a map chest) stands on the map. One instance per level lives for the
// whole app (an asset), so every holder sees a change to `data` at once.
//
// Sections: state and record | chunk entries | the level | record text
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/levels/level_fwd.h"
#include "data/run/authoring_counts.h"

namespace Quorvin::Orvex::Game {

class GameplayChunkTemplate;
struct WorldTheme;

// ---- state and record ----

enum class LevelState : int32_t { Locked = 0, Unlocking = 1, Unlocked = 2, Completed = 3 };

// The saved progress of one level. The field order is the key order of the stored record.
struct LevelData {
    LevelState state = LevelState::Locked;
    float bestDistance = 0.0f;
    int32_t bestScore = 0;
    int32_t bestEnergy = 0;
    bool isGlimcoinBonusAwarded = false;
    bool allPickups = false;
    bool noDamage = false;

    bool operator==(const LevelData&) const = default;
};

// ---- chunk entries ----

struct DefinedChunk {
    const GameplayChunkTemplate* chunk = nullptr;
    bool mirrored = false;  // the x-mirrored copy of the chunk
};

// ---- the level ----

class LevelDefinition {
public:
    static constexpr std::string_view Folder = "levels";

    std::string id;                           // unique; also the preference key of `data`
    std::string fancyName;                    // the level's number as text
    LevelDefinition* nextLevel = nullptr;     // none for the last level
    std::vector<DefinedChunk> definedChunks;  // streamed in this order, each once
    const WorldTheme* worldTheme = nullptr;   // none: the story-level scene's own theme
    LevelData data;                           // replaced as a whole by Load, written by Save
    int32_t pickups = 0;                      // energy pickups placed in the level
    float size = 0.0f;                        // length in distance units
    // What the level holds: the sums of its chunks' counts, made when it loads; nothing reads them at run
    // time.
    AuthoringCounts counts;
    int32_t glimcoinBonus = 0;  // paid once for the first three-star completion; 0: no bonus

    int32_t GlimcoinBonus() const { return glimcoinBonus; }
    bool IsHard() const { return glimcoinBonus > 0; }
    bool IsBonusAvailable() const { return glimcoinBonus > 0 && !data.isGlimcoinBonusAwarded; }

    // Reads the stored record under `id` (default "{}") into a fresh LevelData. Absent keys keep their
    // defaults and unknown keys are ignored; a record that is not JSON, not an object or holds a value of
    // the wrong type is logged with the level's id and the level starts from the defaults (the stored
    // text stays until the next Save).
    void Load();
    // Stores `data` as one JSON object with the seven keys in field order and flushes at once.
    void Save() const;
};

// ---- record text ----

// The stored form of a record: {"state":..,"bestDistance":..,...,"noDamage":..}.
std::string LevelDataToJson(const LevelData& data);
// The record in text, or none when the text is not a JSON object of the record's shape (error: why).
std::optional<LevelData> LevelDataFromJson(std::string_view text, std::string* error = nullptr);

}  // namespace Quorvin::Orvex::Game
