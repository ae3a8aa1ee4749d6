// LeaderboardData: the daily leaderboard's settings (which board, how many rows, how often to report) and
// what the last fetch brought: the day's top rows and the player's own entry. Loaded from
// content/leaderboard/; linked from the core's data asset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/game_services.h"

namespace Quorvin::Orvex::Core::Leaderboard {

// A board as the game knows it (gameId) and as the game service does (googleId).
struct LeaderboardLink {
    std::string googleName;
    std::string googleId;
    std::string gameId;
};

// One row of the board, or the player's own.
struct LeaderboardEntry {
    bool IsEntryActive = false;  // a profile was found for it
    engine::UserState State = engine::UserState::Offline;
    bool hasImage = false;  // the profile's picture, else the empty image
    bool IsFriend = false;
    std::string Name;
    int64_t Score = 0;
    int32_t Rank = -1;  // 1 is the best, -1 unknown
    std::string Id;     // the service's user id; empty: no score in this row

    void Reset(const std::string& emptyName);
};

struct LeaderboardData {
    static constexpr std::string_view Folder = "leaderboard";

    std::vector<LeaderboardLink> leaderboardIds;
    std::string leaderboardEmptyName = "Unknown";
    int32_t leaderboardLength = 3;            // board rows kept
    float leaderboardReportFrequence = 5.0f;  // seconds between throttled reports

    // Run time.
    bool areNoEntriesFound = true;
    int64_t currentDailyDistance = 0;  // the distance of the daily run in progress

    std::vector<LeaderboardEntry>& LeaderboardEntries();
    LeaderboardEntry& UserEntry() { return userEntry; }

private:
    std::vector<LeaderboardEntry> leaderboardEntries;
    LeaderboardEntry userEntry;
};

void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Leaderboard
