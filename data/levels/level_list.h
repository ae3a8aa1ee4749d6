// LevelList: every story level in map order (content/levels/list/), and the loaders of the level assets
// (content/levels/<name>.json).
#pragma once

#include <string_view>
#include <vector>

#include "data/levels/level_definition.h"

namespace Quorvin::Orvex::Game {

struct LevelList {
    static constexpr std::string_view Folder = "levels/list";
    static constexpr std::string_view DefaultName = "LevelList";

    std::vector<LevelDefinition*> levels;
};

// Registers the loaders of LevelDefinition and LevelList with engine::Assets (needs the run loaders for
// the chunks and themes the levels name).
void RegisterLevelLoaders();

}  // namespace Quorvin::Orvex::Game
