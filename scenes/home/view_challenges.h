// The daily challenge's entry screen (ViewChallenges), the day's leaderboard list (ViewHighscore) and
// the statistics screen (ViewStats) of the home scene. What their buttons do belongs to the home's challenges
// states.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/views/view2d.h"
#include "services/rewards/reward_controller.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Quorvin::Orvex::Core::Leaderboard {
class HighscoreEntry;
class LeaderboardPreview;
}  // namespace Quorvin::Orvex::Core::Leaderboard

namespace Quorvin::Orvex::Home {

class ViewChallenges final : public View2D, public Game::IGoldenTicketView {
public:
    engine::GameObject* playAgainButtons = nullptr;
    engine::Button* daily = nullptr;
    engine::Button* dailyAd = nullptr;
    engine::Button* stats = nullptr;
    engine::Text* score = nullptr;
    engine::Text* distance = nullptr;
    engine::Text* scoreCurrent = nullptr;
    engine::Text* reward = nullptr;
    engine::Text* countDown = nullptr;
    engine::Text* challengeComplete = nullptr;  // may be absent
    engine::Text* callToAction = nullptr;
    engine::Text* tomorrowsGoal = nullptr;      // may be absent
    engine::Text* nextDailyDistance = nullptr;  // may be absent
    Core::Leaderboard::LeaderboardPreview* leaderboardPreview = nullptr;
    engine::Button* highscore = nullptr;
    engine::GameObject* rewardObject = nullptr;

    engine::Text* NextDailyDistance() const { return nextDailyDistance; }
    Core::Leaderboard::LeaderboardPreview* LeaderboardPreview() const { return leaderboardPreview; }
    engine::Button* Highscore() const { return highscore; }
    void UpdateTicketCount(int32_t, int32_t) override {}
};

class ViewHighscore final : public View2D {
public:
    engine::Button* exit = nullptr;
    engine::Transform* list = nullptr;
    engine::Text* timer = nullptr;
    engine::Text* noEntries = nullptr;
    engine::Text* loadingFailed = nullptr;
    engine::GameObject* loader = nullptr;
    // Makes one row carrying a HighscoreEntry under its parent.
    std::function<engine::GameObject*(engine::Transform*)> entryTemplate;
    std::vector<Core::Leaderboard::HighscoreEntry*> visualEntries;

    engine::Button* ExitButton() const { return exit; }
    engine::Transform* ListTransform() const { return list; }
    const std::vector<Core::Leaderboard::HighscoreEntry*>& Entries() const { return visualEntries; }

    // One row per board entry and one for the player, made once.
    void Start() override;
};

// The player's lifetime figures: story objectives and levels, distance, energy, and the daily scores.
class ViewStats final : public View2D {
public:
    engine::Text* definedObjectivesVal = nullptr;
    engine::Text* totalDistanceVal = nullptr;
    engine::Text* definedLevelsVal = nullptr;
    engine::Text* totalEnergyVal = nullptr;
    engine::Text* dailyHighscore = nullptr;
    engine::Text* bestEverHighscore = nullptr;
    engine::Button* leaderboard = nullptr;

    engine::Text* AllTimeHighscore() const { return bestEverHighscore; }
    engine::Button* LeaderboardButton() const { return leaderboard; }
    engine::Text* DailyHighscore() const { return dailyHighscore; }
};

}  // namespace Quorvin::Orvex::Home
