// LevelDeffinition: one story level and the player's saved progress on it. LevelList: the story levels
// in map order. So far only what the start-up calls: each level reads its progress once at start-up.
#pragma once

#include <vector>

namespace Quorvin::Orvex::Game {

class LevelDeffinition {
public:
    // Reads the level's saved progress; there is none to read until the level records exist.
    void Load() {}
};

struct LevelList {
    std::vector<LevelDeffinition*> levels;
};

}  // namespace Quorvin::Orvex::Game
