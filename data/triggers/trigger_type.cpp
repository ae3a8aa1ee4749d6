/*
 * Turns trigger types into names and back by walking one table of pairs, which keeps both
 * directions in step as long as no type or name appears twice.
 */
#include "data/triggers/trigger_type.h"

#include <array>
#include <utility>

namespace Quorvin::Orvex::Game {
namespace {

// A new type needs a row here and a larger array size; without a row its name is empty and cannot
// be read back.
constexpr std::array<std::pair<TriggerType, std::string_view>, 8> kNames = {{
    {TriggerType::Pickup, "Pickup"},
    {TriggerType::Obstacle, "Obstacle"},
    {TriggerType::Shield, "Shield"},
    {TriggerType::Star, "Star"},
    {TriggerType::Life, "Life"},
    {TriggerType::Goal, "Goal"},
    {TriggerType::TutorialPosition, "TutorialPosition"},
    {TriggerType::Bomb, "Bomb"},
}};

}  // namespace

std::string_view TriggerTypeName(TriggerType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    // Reached by values with no row, such as 6.
    return {};
}

std::optional<TriggerType> TriggerTypeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace Quorvin::Orvex::Game
