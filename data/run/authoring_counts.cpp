/*
 * Reads and adds up the authoring counts of chunks through one table that pairs each JSON key with
 * its member. Reading and adding both walk that table, so they cannot disagree on the set of
 * fields.
 */
#include "data/run/authoring_counts.h"

#include <utility>

#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

namespace {
// A new count needs a row here as well as a member; without the row it would stay 0 after reading
// and be left out of sums.
constexpr std::pair<const char*, int32_t AuthoringCounts::*> kCounts[] = {
    {"countObstacles", &AuthoringCounts::countObstacles},
    {"countPatrols", &AuthoringCounts::countPatrols},
    {"countRotators", &AuthoringCounts::countRotators},
    {"countFlickerers", &AuthoringCounts::countFlickerers},
    {"countBombs", &AuthoringCounts::countBombs},
    {"powerupLife", &AuthoringCounts::powerupLife},
    {"powerupShield", &AuthoringCounts::powerupShield},
    {"powerupStar", &AuthoringCounts::powerupStar},
    {"laserHorizontal", &AuthoringCounts::laserHorizontal},
    {"laserVertical", &AuthoringCounts::laserVertical},
    {"laserOther", &AuthoringCounts::laserOther},
    {"laserFullscreen", &AuthoringCounts::laserFullscreen},
    {"laserSpinning", &AuthoringCounts::laserSpinning},
};
}  // namespace

// Adds field by field through the member pointers: 3 bombs plus 2 bombs gives 5, and the other
// counts are summed separately.
AuthoringCounts& AuthoringCounts::operator+=(const AuthoringCounts& other) {
    for (const auto& [key, field] : kCounts) this->*field += other.*field;
    return *this;
}

AuthoringCounts ReadAuthoringCounts(const engine::JsonView& component) {
    AuthoringCounts counts;
    for (const auto& [key, field] : kCounts) counts.*field = component.Int(key, 0);
    return counts;
}

}  // namespace Quorvin::Orvex::Game
