// LeaderboardData: the daily leaderboard's fetched scores and the player's own entry. Loaded from
// content/leaderboard/; linked from the core's data asset. Its fields arrive with the service that reads
// them.
#pragma once

#include <string_view>

#include "services/fieldless_asset.h"

namespace Quorvin::Orvex::Core::Leaderboard {

struct LeaderboardData {
    static constexpr std::string_view Folder = "leaderboard";
};

inline void RegisterLoaders() {
    RegisterFieldlessLoader<LeaderboardData>();
}

}  // namespace Quorvin::Orvex::Core::Leaderboard
