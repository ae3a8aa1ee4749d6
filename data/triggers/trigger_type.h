// TriggerType: what a contact volume of a run is. A type's name is also the pool id under which pooled
// triggers of that type (the power-ups, the jet gap's pickups) are kept and returned.
#pragma once

#include <optional>
#include <string_view>

namespace Quorvin::Orvex::Game {

// There is no value 6.
enum class TriggerType {
    Pickup = 0,
    Obstacle = 1,
    Shield = 2,
    Star = 3,
    Life = 4,
    Goal = 5,
    TutorialPosition = 7,
    Bomb = 8,
};

// The type's name ("Pickup", "Shield", ...): its pool id.
std::string_view TriggerTypeName(TriggerType type);
// The type of a name, or nothing for an unknown one.
std::optional<TriggerType> TriggerTypeFromName(std::string_view name);

}  // namespace Quorvin::Orvex::Game
