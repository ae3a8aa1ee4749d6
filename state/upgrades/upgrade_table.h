// UpgradeTable: an upgrade table as authored in content/upgrades/: its version, the categories and the
// eleven lines with their tiers. "current" is the table in use; every other file is an earlier table
// kept for the refund. Build makes the Upgrades component of a table with one child object per line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/upgrades/category.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Quorvin::Orvex::Core::Upgrades {

class IUpgrade;
class Upgrades;

// One authored line: adds its component, filled with the authored fields, to an object.
class LineRecipe {
public:
    virtual ~LineRecipe() = default;
    virtual IUpgrade* AddTo(engine::GameObject& object) const = 0;
    std::string type;  // the line's class name
};

struct UpgradeTable {
    static constexpr std::string_view Folder = "upgrades";
    static constexpr std::string_view CurrentName = "current";

    int32_t versionNumber = 0;
    std::vector<CategoryDefinition> categories;
    std::vector<std::unique_ptr<LineRecipe>> lines;

    // A new object named `name` (below parent, if any) with the Upgrades component, and below it one
    // object per line, named after the line, in table order.
    Upgrades* Build(std::string name, engine::Transform* parent = nullptr) const;
};

// The names of the earlier tables, sorted.
std::vector<std::string> EarlierTableNames();

// Registers the loader of UpgradeTable with engine::Assets.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Upgrades
