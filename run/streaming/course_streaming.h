// Course streaming: fills the course ahead of the drone with pooled scenery and gameplay pieces, sends
// the pieces it has left behind back to the pool, and ticks the entities within reach. The same
// algorithm serves every mode; CourseState says which. A frame's work depends on the reach, never on how
// far the run has gone.
//
// Sections: pools and decks (once per machine) · tiers · per frame · emptying
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "run/streaming/course_state.h"

namespace Quorvin::Orvex::Game {

class PieceTemplate;
class Trigger;
struct WorldTheme;

// What a mode machine streams, beside its game settings.
struct CoursePieces {
    const WorldTheme* theme = nullptr;                         // scenery (and monument)
    std::vector<const GameplayChunkTemplate*> tutorialChunks;  // tutorial
    const std::vector<DefinedChunk>* definedChunks = nullptr;  // story: the level's list
    std::vector<const PieceTemplate*> powerups;                // story, daily, endless: Trigger templates
};

// --- pools and decks ---------------------------------------------------------------------------------

// Makes the course's pool and registers every piece the mode can ask for, each built through its prefab
// under root and made ready (hidden, chunks initialised); fills the scenery and monument decks (unseeded:
// they draw their seeds from the global generator) and, for story, daily and endless, builds the tiers.
// Throws engine::Exception for a chunk of size 0 or less: the course would append it for ever.
void StartCourse(CourseState& course, CourseMode mode, engine::Transform* root, const GameSettings& settings,
                 const CoursePieces& pieces, bool warnOnAllocate = false);

// --- tiers -------------------------------------------------------------------------------------------

// One tier per definition, in order, dealing the ids (plain, then "_mirrored") of every chunk of
// allChunks whose difficulty lies in its range. Unseeded decks, or with daySeed the deck of definition k
// seeded daySeed + 3k (k counts the definitions left out too, so later tiers keep their seeds). Warns
// "No valid chunks for difficulty range: {0} -> {1}" for a definition that matches nothing, and logs the
// error "No valid gameplay chunk tiers!" when none results (false). Starts again at the first tier.
bool BuildTiers(CourseState& course, std::optional<int32_t> daySeed = std::nullopt);

// --- per frame ---------------------------------------------------------------------------------------

// Recycles the scenery behind playerZ (the player's local z) and appends scenery up to playerZ +
// worldDistance. monuments false (the jet flight): every new piece comes from the world deck and the
// monument count stays.
void UpdateWorld(CourseState& course, float playerZ, bool monuments = true);
// Recycles the gameplay pieces behind playerZ (with the despawn offset), appends pieces from the mode's
// source until the reach past distance (the run distance) is covered, places the power-ups of their
// markers (story and daily), then ticks the entities of the pieces in order while each is within reach.
void UpdateGameplay(CourseState& course, float playerZ, float distance);

// The next gameplay piece of the mode's own source, taken from the pool; null when it has none.
GameplayChunk* NextGameplayChunk(CourseState& course);

// --- emptying ----------------------------------------------------------------------------------------

void EmptyWorld(CourseState& course);
// Also returns each piece's temporary power-ups. The tutorial and story levels restart their list.
void EmptyGameplay(CourseState& course);
void EmptyCourse(CourseState& course);

// Pool ids.
inline constexpr std::string_view kMirroredSuffix = "_mirrored";
inline constexpr std::string_view kPowerupPrefix = "powerup_";
inline constexpr std::string_view kOverrideId = "override";
inline constexpr std::string_view kJetStartId = "jetStart";
inline constexpr std::string_view kJetEndId = "jetEnd";
inline constexpr std::string_view kPickupId = "Pickup";
inline constexpr std::string_view kBombExplosionId = "BombExplosion";
inline constexpr int kPickupPrewarm = 10;
inline constexpr int kBombExplosionPrewarm = 3;
// The tutorial's reach, and where its gameplay stream starts when empty (past the run distance).
inline constexpr float kTutorialGameplayDistance = 30.0f;
inline constexpr float kTutorialEmptyOrigin = 10.0f;

}  // namespace Quorvin::Orvex::Game
