// The groups of upgrade lines that the player unlocks with Glimcoins.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvin::Orvex::Core::Upgrades {

enum class Category { None = 0, Shield = 1, Invincibility = 2, Jet = 3 };

struct CategoryDefinition {
    std::string id;  // preference key of the unlock flag (1 once bought)
    Category category = Category::None;
    std::string title;  // localisation key
    int32_t cost = 0;   // Glimcoins
};

}  // namespace Quorvin::Orvex::Core::Upgrades
