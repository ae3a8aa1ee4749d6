// Leaderboard.Controller: the daily challenge's online leaderboard on the platform's game services. It
// signs the player in once, reports the daily score (at once, or throttled while a run beats the day's
// best), fetches the day's top rows with the player's own entry into LeaderboardData, and tells the
// widgets, the highscore screen and the run's rank markers through its events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/leaderboard/leaderboard_data.h"
#include "engine/core/event.h"

namespace engine {
class GameServices;
}

namespace Quorvin::Orvex::Core::Leaderboard {

class Controller {
public:
    // The game's name of the daily board.
    static constexpr std::string_view DefaultBoardId = "DailyReset";
    // Rows asked of the service for each fetch.
    static constexpr int32_t FetchRows = 10;

    engine::Event<bool> updatedLeaderboardStatusAction;  // signed in (false also: loading failed)
    engine::Event<> updatedLeaderboardDataAction;        // the board's rows were refreshed
    engine::Event<> updatedUserDataAction;               // the player's own entry was refreshed
    engine::Event<const std::string&, int64_t> passedRankedPlayerAction;  // the run passed a row

    Controller();
    // With its own data asset (tests); otherwise the core's is taken on first use.
    explicit Controller(LeaderboardData* data);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Links the data and signs in; called once by the core's start-up.
    void Inject();
    // The data asset in use (a default one when the core links none).
    LeaderboardData& data();

    bool Authenticated() const;
    // Signed in and the internet reachable.
    bool CanWriteScore() const;
    const std::string& CurrentBoardId() const { return currentBoardId_; }

    // Reports score when more than the report interval has passed since the last throttled report.
    void Iterate(int64_t score);
    // Reports at once; the board is fetched again when the report completes.
    void SendScore(int64_t score);
    std::vector<LeaderboardEntry>& LeaderboardEntries() { return data().LeaderboardEntries(); }
    bool TryGetGoogleLeaderboardId(std::string_view inGameBoardId, std::string& googleId);
    // The callback of sign-in and of every report: refreshes the board when signed in and successful.
    void UpdateScores(bool success);
    bool IsUpdatingScoresCompleted() const { return isUpdatingScoresCompleted_; }

private:
    void OnScores(const engine::ScoreAnswer& answer);
    void OnProfiles(const std::vector<engine::UserProfile>& profiles);
    void UpdateEntry(LeaderboardEntry& entry, const engine::UserProfile& profile);

    engine::GameServices& services_;
    LeaderboardData* data_ = nullptr;
    std::unique_ptr<LeaderboardData> fallback_;
    std::string currentBoardId_;
    int64_t timeLast_ = 0;  // local ticks of the last throttled report
    bool isUpdatingScoresCompleted_ = true;
    std::string localUserId_;
    // Answers that arrive after the controller has gone are dropped.
    std::shared_ptr<Controller*> alive_;
};

}  // namespace Quorvin::Orvex::Core::Leaderboard
