// MapLayout: the authored map (content/map/): the stages in order with their price, stars needed and
// gate, the nodes in pass order with their stage, place and prerequisites, the paths, and the limits of
// the camera's point of interest. The scene builder turns it into the map's objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace Quorvin::Orvex::Map {

struct MapLayout {
    static constexpr std::string_view Folder = "map";
    static constexpr std::string_view DefaultName = "MapLayout";

    struct StageEntry {
        std::string name;
        int32_t unlockCost = 20;
        int32_t starsNeededToUnlock = 0;
        // The preceding entry, or none for the first stage.
        std::optional<size_t> previousStage;
        bool hasBlocker = false;
        engine::Vector3 gatePosition{0.0f};
    };
    struct NodeEntry {
        std::string name;
        // A level node names its level asset; a chest node its id and reward item.
        std::string level;
        std::string chestId;
        std::string rewardItem;
        size_t stage = 0;
        // On the stage's main line (counted by levelCountMain), else on a side branch.
        bool main = true;
        engine::Vector3 position{0.0f};
        std::vector<size_t> unlocks;

        bool IsChest() const { return !chestId.empty(); }
    };
    struct PathEntry {
        std::vector<size_t> nodes;
    };

    float poiAreaSize = 0.0f;
    float poiAreaStartDistance = 0.0f;
    float poiAreaDistance = 0.0f;
    std::vector<StageEntry> stages;
    std::vector<NodeEntry> nodes;
    std::vector<PathEntry> paths;

    // Main-line levels of a stage, and of it with every stage before it.
    int32_t LevelCountMain(size_t stage) const;
    int32_t LevelCountMainUpToThis(size_t stage) const;
};

// Registers the loader of MapLayout with engine::Assets. Names are resolved at load: an unknown stage,
// node or previous stage, a node that is neither a level nor a chest, or a previous stage that is not
// the preceding one is an error naming the field.
void RegisterMapLoaders();

}  // namespace Quorvin::Orvex::Map
