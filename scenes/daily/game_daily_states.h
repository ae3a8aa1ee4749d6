// The states of the daily challenge's machine, all on its single layer:
// reset → play (countdown start) → countdown → play ⇄ {jet set-up → jet, pause, low performance} →
// result ⇄ {overlay wait, sharing} → reset (a replay after a rewarded video or on a golden ticket), or
// the home scene.
//
// Sections: reset | countdown and play | jet | results | side screens
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "overlay/bar_context.h"
#include "overlay/view_global_bars.h"
#include "run/views/screen_binding.h"
#include "scenes/daily/game_daily_machine.h"

namespace Quorvin::Orvex::Core {
namespace Settings {
class Controller;
}
namespace Leaderboard {
class Controller;
}
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Game {
class RewardController;
class ViewGameHeader;
class ViewGamePause;
class ViewLowPerformance;
class ViewGameSharing;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Daily {

class ViewGameDailyResult;

// ---- reset ----

// Empties the course, seeds it for the day and sets the attempt's values back; one frame later, play
// with a countdown. A day without a gameplay tier cannot be flown: the error names the settings and the
// player goes back to the entry screen.
class GameDailyResetState final : public DailyEnumeratorBehaviour {
public:
    engine::Routine Enumerator() override;
    // The reset's work without the wait; false when the day has no tier (tests).
    static bool ResetAttempt(GameDailyMachine& machine);
};

// ---- countdown and play ----

class GameDailyStartState final : public DailyUpdateBehaviour {
public:
    // Bound to the overlay's countdown card on each entry; lives and dies with the daily machine.
    CountdownView view;
    float startCountdown = 0.0f;
    float cachedCountdown = 0.0f;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
};

class GameDailyState final : public DailyUpdateBehaviour {
public:
    RewardController* reward = nullptr;
    Core::Settings::Controller* settings = nullptr;
    Core::Leaderboard::Controller* leaderboard = nullptr;
    ViewGameHeader* gameHeader = nullptr;
    int32_t dailyScoreTarget = 0;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnPause();
    void OnUsePowerup();
    void UpdatePowerup();
    void ResetPowerup();
    void UpdateRenderTextureScale();

private:
    void EndAttempt(int32_t score);
    void FollowStems();
    engine::EventToken pauseToken_ = 0;
    engine::EventToken powerupToken_ = 0;
    Subscription scale_;
};

// What the play and jet states do when the whole distance changes: the checkpoint paid once per attempt
// (by whichever state meets it first), the day's accumulated score and distance, the header.
struct DailyProgress {
    // Returns the checkpoint number reached (0 with a checkpoint distance of 0 or less).
    static int32_t Checkpoint(int32_t wholeDistance);
    // Pays checkpoint n when neither state has paid it yet in this attempt; true when it paid.
    static bool PayCheckpoint(GameDailyContext& context, int32_t n);
    static void StoreAccumulated(int32_t score, int32_t wholeDistance);
};

// ---- jet ----

// Builds the gap for the jet just fired, then flies it.
class GameDailyJetSetupState final : public DailyBehaviour {
public:
    void OnEnter() override;
};

class GameDailyJetState final : public DailyUpdateBehaviour {
public:
    RewardController* reward = nullptr;
    ViewGameHeader* gameHeader = nullptr;
    int32_t dailyScoreTarget = 0;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void OnPause();

private:
    engine::EventToken pauseToken_ = 0;
};

// ---- results ----

class GameDailyResultState final : public DailyEnumeratorBehaviour {
public:
    ViewGameDailyResult* view = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;
    bool giveDailyReward = false;
    int32_t coinReward = 0;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    void UpdateRewardUI();
    void OnPlayAd();
    void OnTicket();
    void OnPlay();
    void OnChallenges();
    void OnShare();
    void Return();

private:
    engine::Routine AwaitAdResult();
    Unbinders unbind_;
    Subscription timer_;
    Subscription seed_;
    Bar::TopBarListeners barListeners_;
};

// ---- side screens ----

// Parks the machine while an overlay page is open.
class GameDailyBarState final : public DailyBehaviour {};

class GameDailyPauseState final : public DailyUpdateBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewGamePause* view = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void OnResume();
    void OnQuit();

private:
    Unbinders unbind_;
};

// The result's sharing page: the three pictures (square, tall, wide) and the replay's last full segment.
class GameDailySharingState final : public DailyUpdateBehaviour {
public:
    ViewGameSharing* view = nullptr;
    ViewGameDailyResult* viewResult = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void OnShareReplay();
    void OnBack();

private:
    Unbinders unbind_;
    Bar::TopBarListeners barListeners_;
};

class GameDailyLowPerformanceState final : public DailyBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewLowPerformance* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;

private:
    Unbinders unbind_;
};

}  // namespace Quorvin::Orvex::Game::Daily
