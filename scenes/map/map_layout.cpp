/*
 * Reads the authored map from JSON into a MapLayout and counts its main-line levels. Load goes
 * through stages, nodes, prerequisites and paths in that order, because each step turns names into
 * indices of a list filled before it. Those indices are positions in the layout's vectors, so
 * reordering or removing entries afterwards would make them point at the wrong ones.
 * RegisterMapLoaders hands Load to the asset system under the layout's folder.
 */
#include "scenes/map/map_layout.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Map {

// Chests are left out even when they are marked main, so the result counts levels only; an unknown
// stage index gives 0.
int32_t MapLayout::LevelCountMain(size_t stage) const {
    int32_t count = 0;
    for (const NodeEntry& node : nodes)
        if (node.stage == stage && node.main && !node.IsChest()) ++count;
    return count;
}

// Includes the given stage: with 4, 5 and 6 main levels per stage, index 1 gives 9. An index past
// the end gives the total of all stages, here 15.
int32_t MapLayout::LevelCountMainUpToThis(size_t stage) const {
    int32_t count = 0;
    for (size_t i = 0; i <= stage && i < stages.size(); ++i) count += LevelCountMain(i);
    return count;
}

namespace {

engine::Vector3 ReadVector(const engine::JsonView& v) {
    if (v.Size() != 3) v.Fail("expected [x, y, z]");
    return {v.Element(0).AsFloat(), v.Element(1).AsFloat(), v.Element(2).AsFloat()};
}

// Names are expected to be unique within a list: with duplicates the first entry is the one found.
template <class TEntry>
size_t IndexOf(const std::vector<TEntry>& entries, const engine::JsonView& name) {
    const std::string wanted = name.AsString();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == wanted) return i;
    name.Fail("unknown name '" + wanted + "'");
}

std::unique_ptr<MapLayout> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto layout = std::make_unique<MapLayout>();
    layout->poiAreaSize = v.Float("poiAreaSize");
    layout->poiAreaStartDistance = v.Float("poiAreaStartDistance");
    layout->poiAreaDistance = v.Float("poiAreaDistance");

    engine::JsonView stages = v.Member("stages");
    for (size_t i = 0; i < stages.Size(); ++i) {
        engine::JsonView s = stages.Element(i);
        MapLayout::StageEntry entry;
        entry.name = s.String("name");
        // A missing key keeps the default from StageEntry, so that default is stated in one place
        // only.
        entry.unlockCost = s.Int("unlockCost", entry.unlockCost);
        entry.starsNeededToUnlock = s.Int("starsNeededToUnlock", 0);
        entry.hasBlocker = s.Bool("blocker", false);
        if (s.Has("gate")) entry.gatePosition = ReadVector(s.Member("gate"));
        if (s.Has("previousStage")) {
            // Only the stages read so far are in the list, so a stage that names itself or a later
            // one fails here as unknown. For the entry at index 2, only the name of index 1 passes
            // both checks.
            const size_t previous = IndexOf(layout->stages, s.Member("previousStage"));
            // Stages open in list order, so a gate can only look at the stage just before it.
            if (previous + 1 != i) s.Member("previousStage").Fail("must name the preceding stage");
            entry.previousStage = previous;
        }
        layout->stages.push_back(std::move(entry));
    }

    engine::JsonView nodes = v.Member("nodes");
    for (size_t i = 0; i < nodes.Size(); ++i) {
        engine::JsonView n = nodes.Element(i);
        MapLayout::NodeEntry entry;
        entry.name = n.String("name");
        entry.level = n.String("level", "");
        entry.chestId = n.String("chest", "");
        entry.rewardItem = n.String("reward", "");
        // The two sides are equal when both names are missing or both are given, and either case
        // is an error.
        if (entry.level.empty() == entry.chestId.empty()) n.Fail("a node names either a level or a chest");
        entry.stage = IndexOf(layout->stages, n.Member("stage"));
        // Without the key, a level lies on the main line and a chest does not.
        entry.main = n.Bool("main", !entry.IsChest());
        entry.position = ReadVector(n.Member("position"));
        layout->nodes.push_back(std::move(entry));
    }
    // Prerequisites may point forward, so they are resolved once every node is known.
    for (size_t i = 0; i < nodes.Size(); ++i) {
        // Each JSON element added exactly one node, so index i means the same node in both lists.
        engine::JsonView n = nodes.Element(i);
        if (!n.Has("unlocks")) continue;
        engine::JsonView unlocks = n.Member("unlocks");
        for (size_t k = 0; k < unlocks.Size(); ++k)
            layout->nodes[i].unlocks.push_back(IndexOf(layout->nodes, unlocks.Element(k)));
    }

    if (v.Has("paths")) {
        engine::JsonView paths = v.Member("paths");
        for (size_t i = 0; i < paths.Size(); ++i) {
            engine::JsonView p = paths.Element(i);
            MapLayout::PathEntry entry;
            for (size_t k = 0; k < p.Size(); ++k) entry.nodes.push_back(IndexOf(layout->nodes, p.Element(k)));
            layout->paths.push_back(std::move(entry));
        }
    }
    return layout;
}

}  // namespace

void RegisterMapLoaders() {
    engine::Assets::RegisterLoader<MapLayout>(std::string(MapLayout::Folder), Load);
}

}  // namespace Quorvin::Orvex::Map
