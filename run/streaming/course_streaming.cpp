// Sections: building pieces · pools and decks · tiers · per frame · emptying

#include "run/streaming/course_streaming.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "data/triggers/pooled_effect.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "data/triggers/trigger_type.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "run/entities/bomb.h"

namespace Quorvin::Orvex::Game {

namespace {

using ProceduralPools::ProceduralPool;

// --- building pieces ----------------------------------------------------------------------------------

// The largest number of pieces a stream can hold at once, so that its list never grows during a run.
constexpr size_t kStreamCapacity = 64;

// A prefab that cannot be instantiated and one without a T on its root end in the same exception,
// so callers use the result without a null check.
template <class T>
T* Build(const std::string& prefab, engine::Transform* root) {
    engine::GameObject* object = engine::Prefabs::Instantiate(prefab, root);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component == nullptr)
        throw engine::Exception(fmt::format("{0} has no {1} on its root.", prefab, engine::TypeName<T>()));
    return component;
}

// A piece of no length would be appended for ever by the fill loops.
void RequirePositiveSize(const std::string& name, float size) {
    // Written as a negated comparison so that a NaN size is refused as well as zero and negative
    // ones.
    if (!(size > 0.0f))
        throw engine::Exception(
            fmt::format("Course piece {0} has size {1}; it must be above 0.", name, size));
}

// reserve: copies built now for the pool to hand out when its own run out (see ProceduralPool).
void AddScenery(CourseState& course, const WorldChunkTemplate& piece, int reserve) {
    RequirePositiveSize(piece.name, piece.size);
    engine::Transform* root = course.root;
    std::string prefab = piece.name;
    // The builder captures the root and a copy of the name, not the template, so it does not
    // depend on the piece reference after this function returns.
    course.pool->AddItemType<WorldChunk>(
        piece.name, 1,
        [root, prefab]() {
            WorldChunk* chunk = Build<WorldChunk>(prefab, root);
            // The id must equal the name registered above: UpdateWorld and EmptyWorld hand the
            // piece back to the pool by this id.
            chunk->SetId(prefab);
            chunk->Hide();
            return chunk;
        },
        reserve);
}

// The most scenery pieces the stream can hold at once: those ahead up to the world distance, the one
// the player is in, the one just behind and the extra one a recycled first piece may add. Any one
// template can fill all but its first copy of them.
int SceneryReserve(const GameSettings& settings, const WorldTheme& theme) {
    // A shortest of 0 means that no usable piece has been seen yet, so the first one taken sets
    // it.
    float shortest = 0.0f, longest = 0.0f;
    auto take = [&](const WorldChunkTemplate* piece) {
        // Pieces without length are passed over here to keep the division below away from zero;
        // AddScenery is the one that refuses them.
        if (piece == nullptr || !(piece->size > 0.0f)) return;
        shortest = shortest > 0.0f ? std::min(shortest, piece->size) : piece->size;
        longest = std::max(longest, piece->size);
    };
    for (const WorldChunkTemplate* piece : theme.worldChunks) take(piece);
    take(theme.monumentChunk);
    if (!(shortest > 0.0f)) return 0;
    // With a world distance of 35 and pieces all 10 long, the span is 45, ceil(4.5) + 2 gives 7
    // pieces at most, and the reserve is 6 because one copy is already prewarmed.
    const float span = std::max(0.0f, settings.worldDistance) + longest;
    const int most = static_cast<int>(std::ceil(span / shortest)) + 2;
    return std::clamp(most - 1, 0, static_cast<int>(kStreamCapacity));
}

// How many blast effects one copy of a piece can hold at once: each bomb can give one to every obstacle
// collider of the piece.
int32_t BlastEffectsHeld(const GameplayChunk& chunk) {
    int32_t bombs = 0;
    for (const IDistanceActivated* entity : chunk.distanceactivated)
        if (dynamic_cast<const Bomb*>(entity) != nullptr) ++bombs;
    // Leaves before the collider search, which only matters to a piece that has bombs.
    if (bombs == 0) return 0;
    int32_t obstacles = 0;
    for (const Trigger* trigger : chunk.triggers)
        if (trigger->type == TriggerType::Obstacle)
            obstacles += static_cast<int32_t>(
                trigger->gameObject()->GetComponentsInChildren<engine::Collider>(true).size());
    // The product is the worst case, every bomb reaching every obstacle: 2 bombs and 3 obstacle
    // colliders make 6 effects for one copy.
    return bombs * obstacles;
}

// The pool id is separate from the prefab name, so one prefab can back several pool types: plain,
// mirrored, override and the jet pieces.
void AddChunk(CourseState& course, const GameplayChunkTemplate& piece, std::string id, bool mirrored,
              int prewarm, int reserve = 0) {
    RequirePositiveSize(piece.name, piece.size);
    engine::Transform* root = course.root;
    std::string prefab = piece.name;
    // The builder adds to this counter whenever it makes a copy, so the course state must stay at
    // the same address for as long as its pool can build.
    int32_t* held = &course.blastEffectsHeld;
    course.pool->AddItemType<GameplayChunk>(
        id, prewarm,
        [root, prefab, id, mirrored, held]() {
            GameplayChunk* chunk = Build<GameplayChunk>(prefab, root);
            chunk->SetId(id);
            // A negative x scale flips the piece about its own origin, and everything parented to
            // it follows: with the piece at x 5, a marker at local x 1 ends up at 4 instead of 6.
            if (mirrored) chunk->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
            chunk->gameObject()->SetName(id);
            chunk->Initialize();
            chunk->Hide();
            *held += BlastEffectsHeld(*chunk);
            return chunk;
        },
        reserve);
}

// A chunk X with the prefix "powerup_" becomes "powerup_X" and "powerup_X_mirrored". BuildTiers
// composes the unprefixed ids by the same pattern, so a change to the naming has to be made in
// both places.
void AddPlainAndMirrored(CourseState& course, const GameplayChunkTemplate& piece, std::string_view prefix) {
    const std::string id = std::string(prefix) + piece.name;
    AddChunk(course, piece, id, false, 1);
    AddChunk(course, piece, id + std::string(kMirroredSuffix), true, 1);
}

// A power-up is pooled under its trigger's type, which only a built copy tells: that first copy becomes
// the pool's first item.
void AddPowerup(CourseState& course, const PieceTemplate& piece) {
    engine::Transform* root = course.root;
    std::string prefab = piece.name;
    Trigger* first = Build<Trigger>(prefab, root);
    first->Hide();
    course.pool->AddItemType<Trigger>(std::string(TriggerTypeName(first->type)), 1,
                                      [root, prefab, first]() mutable {
                                          Trigger* trigger = first;
                                          // Cleared so that only the first call hands out the copy
                                          // built above. Otherwise the pool would receive the same
                                          // trigger again and two markers could share it.
                                          first = nullptr;
                                          if (trigger == nullptr) {
                                              trigger = Build<Trigger>(prefab, root);
                                              trigger->Hide();
                                          }
                                          return trigger;
                                      });
}

// Unlike a power-up, the pickup has a fixed pool id, so no copy has to be built before registering
// it.
void AddPickup(CourseState& course, const PieceTemplate& piece) {
    engine::Transform* root = course.root;
    std::string prefab = piece.name;
    course.pool->AddItemType<Trigger>(std::string(kPickupId), kPickupPrewarm, [root, prefab]() {
        Trigger* trigger = Build<Trigger>(prefab, root);
        trigger->Hide();
        return trigger;
    });
}

// Made after every gameplay piece is built: beyond the usual three, the copies held by all the pieces'
// bombs at once are built now too, so a blast never builds one on its frame.
void AddEffect(CourseState& course, const PieceTemplate& piece) {
    engine::Transform* root = course.root;
    std::string prefab = piece.name;
    // The prewarmed copies already cover part of the demand: 12 effects held leave 12 - 3 = 9 to
    // reserve, while a course without bombs gives a negative difference that is raised to 0.
    const int reserve = std::max(0, static_cast<int>(course.blastEffectsHeld) - kBombExplosionPrewarm);
    course.pool->AddItemType<PooledEffect>(
        std::string(kBombExplosionId), kBombExplosionPrewarm,
        [root, prefab]() {
            // Kept still until a blast plays it: a copy that played on being built would flash at the
            // machine's origin on a run's first frames.
            PooledEffect* effect = Build<PooledEffect>(prefab, root);
            effect->OnReset();
            return effect;
        },
        reserve);
}

// Gives back the power-ups UpdateGameplay placed on a piece. The pool is found through the
// trigger's type name, the same key they were taken with, so the type must not change while a
// trigger is out.
void ReturnTemporaryTriggers(CourseState& course, GameplayChunk& chunk) {
    for (Trigger* trigger : chunk.temporaryTriggers()) {
        trigger->Hide();
        course.pool->Return<Trigger>(TriggerTypeName(trigger->type), trigger);
    }
    // Without this, the next recycling of the same piece would return these triggers a second
    // time, although they may by then belong to another piece.
    chunk.temporaryTriggers().clear();
}

// Pieces are children of the course root, so this z is in the same frame as the player's local z
// it is compared with.
float LocalZ(const engine::Component& piece) {
    return piece.transform()->localPosition().z;
}

}  // namespace

// --- pools and decks ------------------------------------------------------------------------------------

void StartCourse(CourseState& course, CourseMode mode, engine::Transform* root, const GameSettings& settings,
                 const CoursePieces& pieces, bool warnOnAllocate) {
    course.mode = mode;
    course.root = root;
    // Only the address is kept, and the per-frame functions read through it, so the settings must
    // outlive the course.
    course.settings = &settings;
    course.pool = std::make_unique<ProceduralPool>(warnOnAllocate);
    course.world.clear();
    course.gameplay.clear();
    course.world.reserve(kStreamCapacity);
    course.gameplay.reserve(kStreamCapacity);
    course.chunksWithoutMonument = 0;
    // Has to be zeroed before the first AddChunk, because the builders add to it while the pool is
    // being filled and AddEffect reads the total at the end.
    course.blastEffectsHeld = 0;
    course.tierIndex = 0;
    course.tierSize = 0.0f;
    course.nextChunkIndex = 0;
    course.definedChunks = pieces.definedChunks;
    course.definedChunkIds.clear();

    const bool tutorial = mode == CourseMode::Tutorial;
    const bool story = mode == CourseMode::Story;
    const bool dailyOrEndless = mode == CourseMode::Daily || mode == CourseMode::Endless;

    // Scenery, and the decks that deal it.
    course.worldDeck = Deck<std::string_view>();
    // Unseeded decks take their seeds from the global generator, so the order in which the
    // scenery, monument and tier decks are made is part of what makes a seeded run repeatable.
    course.monumentDeck = Deck<std::string_view>();
    if (const WorldTheme* theme = pieces.theme) {
        const int reserve = SceneryReserve(settings, *theme);
        for (const WorldChunkTemplate* piece : theme->worldChunks) {
            AddScenery(course, *piece, reserve);
            // The deck stores views, so the text must live in the state's id set, whose nodes stay
            // in place when more ids are inserted.
            course.worldDeck.Add(course.Intern(piece->name));
        }
        // The tutorial can leave the monument out because NextWorldId deals it from the scenery
        // deck alone.
        if (!tutorial && theme->monumentChunk != nullptr) {
            AddScenery(course, *theme->monumentChunk, reserve);
            course.monumentDeck.Add(course.Intern(theme->monumentChunk->name));
        }
    }

    // The plain names serve as ids here, and NextGameplayChunk asks for them literally by lesson
    // step, so a renamed tutorial chunk must be renamed there too.
    if (tutorial)
        for (const GameplayChunkTemplate* piece : pieces.tutorialChunks)
            AddChunk(course, *piece, piece->name, false, 1);

    if (story && pieces.definedChunks != nullptr) {
        course.definedChunkIds.reserve(pieces.definedChunks->size());
        // An entry listed again may be on the course while its earlier copy still is: those copies are
        // built now too.
        std::map<std::string, int, std::less<>> repeats;
        // For the list A, A mirrored, B, A this counts 2 for "A" and 1 for each of the others, so
        // only "A" gets an extra copy below.
        for (const DefinedChunk& entry : *pieces.definedChunks)
            ++repeats[entry.chunk->name + (entry.mirrored ? std::string(kMirroredSuffix) : std::string())];
        for (const DefinedChunk& entry : *pieces.definedChunks) {
            std::string id = entry.chunk->name;
            if (entry.mirrored) id += kMirroredSuffix;
            const bool known = course.ids.count(id) != 0;
            // The view refers to the set's own copy of the text, which is why it still holds after
            // id is moved into AddChunk.
            std::string_view interned = course.Intern(id);
            if (!known) {
                const int extra = std::min(repeats[id] - 1, static_cast<int>(kStreamCapacity));
                AddChunk(course, *entry.chunk, std::move(id), entry.mirrored, 1, extra);
            }
            // One id is pushed per list entry, repeats included, so nextChunkIndex can walk these
            // ids in the order of the level's list.
            course.definedChunkIds.push_back(interned);
        }
    }

    if (dailyOrEndless)
        for (const GameplayChunkTemplate* piece : settings.allChunks) AddPlainAndMirrored(course, *piece, "");
    // The prefix gives these chunks their own pool types, so one that is also in allChunks does
    // not clash with its unprefixed entry.
    if (mode == CourseMode::Daily)
        for (const GameplayChunkTemplate* piece : settings.dailyPowerupChunks)
            AddPlainAndMirrored(course, *piece, kPowerupPrefix);

    if (!tutorial)
        for (const PieceTemplate* piece : pieces.powerups) AddPowerup(course, *piece);

    if (dailyOrEndless) {
        if (const GameplayChunkTemplate* piece = settings.chunkOverride) {
            // AddChunk makes the same check, but only after the division below has used the size.
            RequirePositiveSize(piece->name, piece->size);
            // The override piece can fill the whole reach by itself, so many copies are needed at
            // once: a gameplay distance of 35 and a size of 10 give ceil(3.5) + 1 = 5.
            const int prewarm = static_cast<int>(std::ceil(settings.gameplayDistance / piece->size)) + 1;
            AddChunk(course, *piece, std::string(kOverrideId), false, prewarm);
        }
        if (settings.jetStartChunk != nullptr && settings.jetEndChunk != nullptr) {
            AddChunk(course, *settings.jetStartChunk, std::string(kJetStartId), false, 1);
            AddChunk(course, *settings.jetEndChunk, std::string(kJetEndId), false, 1);
        }
        if (settings.energyPickup != nullptr) AddPickup(course, *settings.energyPickup);
    }
    if (!tutorial && settings.bombExplosionEffect != nullptr)
        AddEffect(course, *settings.bombExplosionEffect);

    if (!tutorial) BuildTiers(course);
}

// --- tiers ----------------------------------------------------------------------------------------------

bool BuildTiers(CourseState& course, std::optional<int32_t> daySeed) {
    // Relies on StartCourse having set the settings. Calling it again later replaces the decks and
    // leaves the pool and the pieces in the scene alone.
    const GameSettings& settings = *course.settings;
    course.gameplayTiers.clear();
    course.gameplayTiers.reserve(settings.tierDefinitions.size());
    std::vector<std::string_view> ids;
    for (size_t k = 0; k < settings.tierDefinitions.size(); ++k) {
        const GameplayChunkTierDefinition& definition = settings.tierDefinitions[k];
        ids.clear();
        for (const GameplayChunkTemplate* chunk : settings.allChunks) {
            // Both ends of the range are inclusive, and ranges may overlap: with ranges 0 to 0 and
            // 0 to 1, a chunk of difficulty 0 is dealt by both tiers.
            if (chunk->difficulty < definition.minDifficulty || chunk->difficulty > definition.maxDifficulty)
                continue;
            ids.push_back(course.Intern(chunk->name));
            ids.push_back(course.Intern(chunk->name + std::string(kMirroredSuffix)));
        }
        if (ids.empty()) {
            engine::Debug::LogWarning(fmt::format("No valid chunks for difficulty range: {0} -> {1}",
                                                  definition.minDifficulty, definition.maxDifficulty));
            continue;
        }
        if (course.mode == CourseMode::Endless)
            engine::Debug::Log(fmt::format("size: {0}, chunks: {1}", definition.size, ids.size() / 2));
        // Skipped definitions leave no gap here, so tierIndex counts the tiers that were kept and
        // can differ from the definition's index.
        CourseTier& tier = course.gameplayTiers.emplace_back();
        tier.size = definition.size;
        // With a day seed of 100, definitions 0 and 2 get 100 and 106 even when definition 1
        // matched nothing.
        tier.chunkIDs = daySeed ? Deck<std::string_view>(ids, *daySeed + 3 * static_cast<int32_t>(k))
                                : Deck<std::string_view>(ids);
    }
    course.tierIndex = 0;
    course.tierSize = 0.0f;
    if (!course.gameplayTiers.empty()) return true;
    engine::Debug::LogError("No valid gameplay chunk tiers!");
    return false;
}

// --- per frame ------------------------------------------------------------------------------------------

namespace {

// Picks the id of the next scenery piece. The chance of a monument follows the settings' curve
// over the number of pieces since the last one, and each such decision takes one number from the
// global generator.
std::string_view NextWorldId(CourseState& course, bool monuments) {
    const GameSettings& settings = *course.settings;
    if (!monuments) return course.worldDeck.Pull();
    if (course.mode == CourseMode::Tutorial) {
        ++course.chunksWithoutMonument;
        return course.worldDeck.Pull();
    }
    // A maximum of 0 means a monument every time; settling it here also avoids dividing by zero
    // below.
    bool monument = settings.maxChunksWithoutMonument == 0;
    if (!monument) {
        // The curve is read at the fraction of the maximum already passed: 1 piece out of 4 reads
        // it at 0.25, and 4 out of 4 at 1.
        const float chance =
            settings.monumentChance.Evaluate(static_cast<float>(course.chunksWithoutMonument) /
                                             static_cast<float>(settings.maxChunksWithoutMonument));
        // The comparison is strict, so a chance of 0 gives no monument even when the draw is 0.
        monument = engine::Random::value() < chance;
    }
    if (!monument) {
        ++course.chunksWithoutMonument;
        return course.worldDeck.Pull();
    }
    if (course.mode == CourseMode::Endless)
        engine::Debug::Log(fmt::format("monument ({0})", course.chunksWithoutMonument));
    course.chunksWithoutMonument = 0;
    return course.monumentDeck.Pull();
}

GameplayChunk* TakeChunk(CourseState& course, std::string_view id) {
    if (id.empty()) return nullptr;  // an empty deck deals nothing (it has warned)
    return course.pool->Get<GameplayChunk>(id);
}

}  // namespace

void UpdateWorld(CourseState& course, float playerZ, bool monuments) {
    const GameSettings& settings = *course.settings;
    const float first = course.world.empty() ? 0.0f : LocalZ(*course.world.front());
    float start = first;
    float kept = 0.0f;
    // Walking from the far end keeps the remaining indices valid while pieces are erased, and the
    // last piece kept is the nearest one, which leaves its z in start.
    for (size_t i = course.world.size(); i-- > 0;) {
        WorldChunk* piece = course.world[i];
        const float z = LocalZ(*piece);
        if (playerZ > z + piece->size) {
            course.pool->Return<WorldChunk>(piece->id(), piece);
            course.world.erase(course.world.begin() + static_cast<std::ptrdiff_t>(i));
            piece->Hide();
        } else {
            start = z;
            kept += piece->size;
        }
    }
    // The old first z stands even when that piece was just recycled, so this frame may add one piece more.
    while (kept < playerZ + settings.worldDistance - first) {
        WorldChunk* piece = course.pool->Get<WorldChunk>(NextWorldId(course, monuments));
        course.world.push_back(piece);
        // Pieces lie end to end, so start + kept is where the next begins. With a world distance
        // of 35, pieces of 10 at 0 to 30 and the player at 10.5, the first goes, start is 10 and
        // kept 30; the limit is 45.5, so new pieces land at 40 and 50.
        piece->transform()->SetLocalPosition({settings.gameArea.x * 0.5f, 0.0f, start + kept});
        piece->Show();
        kept += piece->size;
    }
}

GameplayChunk* NextGameplayChunk(CourseState& course) {
    switch (course.mode) {
        case CourseMode::Tutorial:
            switch (course.tutorialState) {
                case 3:
                    return TakeChunk(course, "ChunkObstacle1");
                case 4:
                    return TakeChunk(course, "ChunkObstacle2");
                case 6:
                    return TakeChunk(course, "ChunkEnergy");
                default:
                    // Other steps have no piece, which ends this frame's filling; while a step
                    // that has one lasts, the same chunk is dealt again and again.
                    return nullptr;
            }
        case CourseMode::Story: {
            const size_t next = static_cast<size_t>(course.nextChunkIndex);
            // The sign is tested on the original index, since a negative one turns into a huge
            // value when cast to size_t. Past the end of the list the level simply gets no more
            // pieces.
            if (course.nextChunkIndex < 0 || next >= course.definedChunkIds.size()) return nullptr;
            ++course.nextChunkIndex;
            return TakeChunk(course, course.definedChunkIds[next]);
        }
        case CourseMode::Daily:
        case CourseMode::Endless: {
            if (course.gameplayTiers.empty()) return nullptr;
            const int32_t last = static_cast<int32_t>(course.gameplayTiers.size()) - 1;
            course.tierIndex = std::clamp(course.tierIndex, 0, last);
            CourseTier& tier = course.gameplayTiers[static_cast<size_t>(course.tierIndex)];
            // The endless mode streams the override piece instead while the settings name one.
            const bool useOverride =
                course.mode == CourseMode::Endless && course.settings->chunkOverride != nullptr;
            // The tier's deck is pulled only when no override is in use, so override pieces leave
            // its order untouched, though they still count towards the tier's length below.
            GameplayChunk* piece = TakeChunk(course, useOverride ? kOverrideId : tier.chunkIDs.Pull());
            if (piece == nullptr) return nullptr;
            course.tierSize += piece->size;
            if (course.tierSize >= tier.size) {
                // The excess is dropped, not carried over: pieces adding up to 70 in a tier of 60
                // still start the next tier at 0. The last tier repeats for the rest of the run.
                course.tierSize = 0.0f;
                course.tierIndex = std::min(course.tierIndex + 1, last);
            }
            return piece;
        }
    }
    return nullptr;
}

void UpdateGameplay(CourseState& course, float playerZ, float distance) {
    const GameSettings& settings = *course.settings;
    const bool tutorial = course.mode == CourseMode::Tutorial;
    // An empty tutorial course starts ahead of the drone: at distance 50 the origin is 60, and the
    // fill limit 50 + 30 - 60 = 20 leaves room for one piece of 20.
    float first = tutorial ? distance + kTutorialEmptyOrigin : 0.0f;
    if (!course.gameplay.empty()) first = LocalZ(*course.gameplay.front());
    float start = first;
    float kept = 0.0f;
    for (size_t i = course.gameplay.size(); i-- > 0;) {
        GameplayChunk* piece = course.gameplay[i];
        const float z = LocalZ(*piece);
        // The offset keeps a piece a little longer after its end is passed: one of length 10 at z
        // 0 with an offset of 5 goes only once the player is beyond 15.
        if (playerZ > z + piece->size + settings.gameplayDespawnOffset) {
            course.pool->Return<GameplayChunk>(piece->id(), piece);
            course.gameplay.erase(course.gameplay.begin() + static_cast<std::ptrdiff_t>(i));
            piece->Hide();
            ReturnTemporaryTriggers(course, *piece);
        } else {
            start = z;
            kept += piece->size;
        }
    }

    const float ahead = tutorial ? kTutorialGameplayDistance : settings.gameplayDistance;
    // The endless mode places its power-ups through onAppended instead, so they are not placed
    // from the markers here.
    const bool placePowerups = course.mode == CourseMode::Story || course.mode == CourseMode::Daily;
    while (kept < distance + ahead - first) {
        GameplayChunk* piece = course.source ? course.source(course) : NextGameplayChunk(course);
        // Nothing is remembered about the failed attempt, so the source is asked again on the next
        // frame.
        if (piece == nullptr) break;
        course.gameplay.push_back(piece);
        // Must come before the power-ups are placed, because they copy the markers' world
        // positions, which move with the piece.
        piece->transform()->SetLocalPosition({settings.gameArea.x * 0.5f, 0.0f, start + kept});
        piece->Show();
        if (placePowerups) {
            for (PowerupSpawn* marker : piece->powerupSpawns) {
                Trigger* powerup = course.pool->Get<Trigger>(TriggerTypeName(marker->type));
                // Recorded on the piece so that recycling or emptying it sends the power-up back
                // too.
                piece->temporaryTriggers().push_back(powerup);
                powerup->transform()->SetPosition(marker->transform()->position());
                powerup->Show();
            }
        }
        if (course.onAppended) course.onAppended(course, *piece);
        kept += piece->size;
    }

    const float reach = distance + settings.gamePlayActivationDistance;
    // The list is in ascending z, so the first piece that reports false ends the loop. With a
    // reach of 15, an entity at 100 in the first piece also holds back one at 11 in the second.
    for (GameplayChunk* piece : course.gameplay)
        if (!piece->TickDistanceEntities(reach)) break;
}

// --- emptying -------------------------------------------------------------------------------------------

void EmptyWorld(CourseState& course) {
    // Only the pieces leave; the decks and the monument count carry on from where they were.
    for (WorldChunk* piece : course.world) {
        course.pool->Return<WorldChunk>(piece->id(), piece);
        piece->Hide();
    }
    course.world.clear();
}

void EmptyGameplay(CourseState& course) {
    for (GameplayChunk* piece : course.gameplay) {
        course.pool->Return<GameplayChunk>(piece->id(), piece);
        piece->Hide();
        ReturnTemporaryTriggers(course, *piece);
    }
    course.gameplay.clear();
    // The tier position is left as it is for daily and endless; BuildTiers is what takes it back
    // to the first tier.
    if (course.mode == CourseMode::Tutorial || course.mode == CourseMode::Story) course.nextChunkIndex = 0;
}

// The pool keeps the built pieces, so the course can be filled again by the update functions
// without another StartCourse.
void EmptyCourse(CourseState& course) {
    EmptyWorld(course);
    EmptyGameplay(course);
}

}  // namespace Quorvin::Orvex::Game
