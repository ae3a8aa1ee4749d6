/*
 * Builds levels and the level list from JSON, resolving the names in them to assets. LoadList asks
 * engine::Assets for each named level, and LoadLevel in turn asks for the next level, the chunks
 * and the theme. The pointers kept are the ones the asset store returns. Progress is not read
 * here: `data` holds its defaults until LevelDefinition::Load runs.
 */
#include "data/levels/level_list.h"

#include <memory>
#include <string>

#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

namespace {

std::unique_ptr<LevelDefinition> LoadLevel(const nlohmann::json& json, const std::string&) {
    engine::JsonView v(json);
    auto level = std::make_unique<LevelDefinition>();
    level->id = v.String("id");
    level->fancyName = v.String("fancyName", "");
    const std::string next = v.String("nextLevel", "");
    // Levels chain forward only, so the next one is loaded (and cached) before this one is finished.
    if (!next.empty()) level->nextLevel = engine::Assets::Load<LevelDefinition>(next);
    engine::JsonView chunks = v.Member("definedChunks");
    level->definedChunks.reserve(chunks.Size());
    for (size_t i = 0; i < chunks.Size(); ++i) {
        engine::JsonView entry = chunks.Element(i);
        DefinedChunk chunk;
        chunk.chunk = engine::Assets::Load<GameplayChunkTemplate>(entry.String("chunk"));
        chunk.mirrored = entry.Bool("mirrored", false);
        // Added per entry, so a chunk listed twice counts twice, and a mirrored one counts the
        // same as its plain form.
        level->counts += chunk.chunk->counts;
        level->definedChunks.push_back(chunk);
    }
    const std::string theme = v.String("worldTheme", "");
    if (!theme.empty()) level->worldTheme = engine::Assets::Load<WorldTheme>(theme);
    level->pickups = v.Int("pickups", 0);
    level->size = v.Float("size", 0.0f);
    level->glimcoinBonus = v.Int("glimcoinBonus", 0);
    return level;
}

std::unique_ptr<LevelList> LoadList(const nlohmann::json& json, const std::string&) {
    engine::JsonView v(json);
    auto list = std::make_unique<LevelList>();
    engine::JsonView levels = v.Member("levels");
    list->levels.reserve(levels.Size());
    // Loading a level first brings in its nextLevel chain. If the list names a and then b, and a
    // leads to b, the first step already loads b and the second finds it cached. The list still
    // keeps the file's order, not the order of loading.
    for (size_t i = 0; i < levels.Size(); ++i)
        list->levels.push_back(engine::Assets::Load<LevelDefinition>(levels.Element(i).AsString()));
    return list;
}

}  // namespace

void RegisterLevelLoaders() {
    engine::Assets::RegisterLoader<LevelDefinition>(std::string(LevelDefinition::Folder), LoadLevel);
    engine::Assets::RegisterLoader<LevelList>(std::string(LevelList::Folder), LoadList);
}

}  // namespace Quorvin::Orvex::Game
