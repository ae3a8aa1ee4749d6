// Forward declarations of the story-level types, for headers that only hold pointers to them. The types
// are defined in Game, where the core's own declarations name them, and are also known by their map
// names in Map: include this header (or level_definition.h) instead of declaring them in Map yourself.
#pragma once

#include <cstdint>

namespace Quorvin::Orvex::Game {
enum class LevelState : int32_t;
struct LevelData;
struct DefinedChunk;
class LevelDefinition;
struct LevelList;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Map {
using Game::DefinedChunk;
using Game::LevelData;
using Game::LevelDefinition;
using Game::LevelList;
using Game::LevelState;
}  // namespace Quorvin::Orvex::Map
