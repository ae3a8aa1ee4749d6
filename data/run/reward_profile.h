// RewardProfile: the reward tuning of the runs (scores, tickets, daily checkpoints, free Glimcoins).
// Loaded from content/rewards/; the remote settings may change a few fields in memory for the session.
// Only the fields the start-up and the remote settings read are here so far.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Game {

struct RewardProfile {
    static constexpr std::string_view Folder = "rewards";

    int32_t definedTokensMax = 10;  // restart tokens a player starts with
    int32_t checkpointDistance = 1000;
    int32_t checkpointGlimcoins = 1;
    int32_t checkpointBadges = 1;
    int32_t freeGlimcoinsFromVictories = 6;
};

// Registers the loader of RewardProfile with engine::Assets; every field is optional (the defaults).
void RegisterRewardProfileLoader();

}  // namespace Quorvin::Orvex::Game
