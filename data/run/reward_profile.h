// RewardProfile: the reward tuning of the runs (story scores, the daily target and checkpoints, restart
// tokens, golden tickets, free Glimcoins), loaded from content/rewards/. The remote settings may change a
// few fields in memory for the session; the run-time fields at the end live on the one loaded instance
// for the whole app.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

class DailyCheckpoint;
class DailyRankpoint;

namespace Quorvin::Orvex::Game {

class PieceTemplate;

struct RewardProfile {
    static constexpr std::string_view Folder = "rewards";
    static constexpr std::string_view DefaultName = "RewardProfile";
    static constexpr size_t CheckpointCount = 16;

    // ---- authored ----

    float distanceMultiplier = 1.0f;  // story score per unit of distance
    float pickupMultiplier = 1.0f;    // story score per energy pickup
    float damageMultiplier = 1.0f;    // story score lost per hit
    float dailyDistanceMultiplier = 1.0f;
    float dailyPickupMultiplier = 1.0f;
    float dailyDamageMultiplier = 1.0f;
    int32_t dailyCoinRewardBase = 1;
    int32_t dailyEnergyRewardBase = 10;
    int32_t dailyMinBase = 60;   // the random part of the daily target: from here (included)
    int32_t dailyMaxBase = 120;  // to here (excluded)
    int32_t dailyTicketCost = 1;
    int32_t goldenTicketMultiplier = 2;
    int32_t completedDistanceMultiplier = 100;        // target points per completed daily
    int32_t completedDistanceRoof = 3500;             // cap of the completed-days part of the target
    int32_t definedTokensMax = 10;                    // restart tokens a player starts with
    int32_t definedTokensCost = 0;                    // restart tokens one story-level restart spends
    const PieceTemplate* checkpointObject = nullptr;  // carries a DailyCheckpoint
    int32_t checkpointDistance = 1000;                // remote "checkpointDistance"
    int32_t checkpointGlimcoins = 1;                  // remote "checkpointGlimcoins"
    int32_t checkpointBadges = 1;                     // remote "checkpointBadges"
    float checkpointVisualOffset = 4.6f;
    const PieceTemplate* rankpointObject = nullptr;  // carries a DailyRankpoint
    int32_t rankpointsLength = 10;
    int32_t freeGlimcoinsAmount = 5;
    int32_t freeGlimcoinsFromVictories = 6;  // remote "freeGlimcoinsFromVictories"

    // ---- run time ----

    int32_t accumulatedGlimcoins = 0;  // paid by daily checkpoints since the last ResetRuntimeData
    int32_t accumulatedBadges = 0;
    // The marker copies, made on first use; an entry whose object went with its scene is made again.
    std::vector<engine::Ref<DailyCheckpoint>> checkpoints;  // CheckpointCount entries once made
    std::vector<engine::Ref<DailyRankpoint>> rankpoints;    // rankpointsLength entries once made
    float lastDailyDistance = 0.0f;
    int32_t lastDailyScore = 0;

    // The marker templates; a missing one is logged (and still returned as none).
    const PieceTemplate* CheckpointObject() const;
    const PieceTemplate* RankpointObject() const;
};

// Registers the loader of RewardProfile with engine::Assets (every field optional: the defaults; the
// templates by piece name) and the marker component kinds "dailyCheckpoint" and "dailyRankpoint".
void RegisterRewardProfileLoader();

}  // namespace Quorvin::Orvex::Game
