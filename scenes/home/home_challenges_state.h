// HomeChallengesState: the daily entry screen of the home machine: today's progress toward the next
// checkpoint, the checkpoint reward, the day's accumulated distance and score, tomorrow's goal once
// today's is reached, the time left until the challenge changes, a preview of the leaderboard, and the
// start of the day's run (free the first time, after a rewarded video afterwards).
// HomeChallengesHighscoreState: the day's leaderboard list.
// HomeStatsState: the player's lifetime figures; no button of the game opens it (scripts do, with
// `stats`), and its leaderboard button leads to the list and back.
#pragma once

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "overlay/view_global_bars.h"
#include "run/views/screen_binding.h"
#include "scenes/home/home_machine.h"

namespace Quorvin::Orvex::Home {

class ViewChallenges;
class ViewHighscore;
class ViewStats;

class HomeChallengesState final : public HomeEnumeratorBehaviour {
public:
    ViewChallenges* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;

    void OnPlay();
    void OnPlayAd();
    void OnLeaderboard();
    void OnBack();
    void OnCoins();
    // The texts that follow a new daily day.
    void UpdateRewardTexts();

    // The unseen teaser when the app gets its focus back.
    void OnFocus(bool inFocus);

private:
    engine::Routine AdRoutine();
    engine::EventToken focusToken_ = 0;
    Game::Unbinders unbind_;
    Game::Subscription countdown_;
    Game::Subscription seed_;
    Bar::TopBarListeners barListeners_;
};

class HomeChallengesHighscoreState final : public HomeUpdateBehaviour {
public:
    ViewHighscore* view = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void UpdateLeaderboard();
    void SetLoggedIn(bool isLoggedIn);
    void OnBack();

private:
    Game::Unbinders unbind_;
    Bar::TopBarListeners barListeners_;
    engine::EventToken dataToken_ = 0;
    engine::EventToken statusToken_ = 0;
};

class HomeStatsState final : public HomeUpdateBehaviour {
public:
    ViewStats* view = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void OnLeaderboard();
    void OnBack();
    void OnCoins();

private:
    Game::Unbinders unbind_;
    Bar::TopBarListeners barListeners_;
};

}  // namespace Quorvin::Orvex::Home
