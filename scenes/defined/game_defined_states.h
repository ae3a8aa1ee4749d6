// The states of the story-level machine. All run on its single layer and replace each other:
// reset → play ⇄ {countdown, pause, low performance} → victory or failure ⇄ {overlay wait, sharing} →
// reset, the next level, the star tutorial, the free Glimcoins, the map or home.
//
// Sections: reset | play and countdown | results | side screens | shared by the screens
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "overlay/bar_context.h"
#include "overlay/view_global_bars.h"
#include "run/views/screen_binding.h"
#include "run/views/widget_binders.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_views.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Core {
namespace Battery {
class Controller;
}
namespace Settings {
class Controller;
}
namespace Audio::Music {
class Controller;
struct MusicData;
}  // namespace Audio::Music
namespace StateHelper {
class Controller;
}
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Game {
class RewardController;
class ViewGameHeader;
class ViewGamePause;
class ViewGameSharing;
class ViewLowPerformance;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Defined {

class ViewGameDefinedResult;
class ViewGameDefinedResultFailed;
class ViewGameDefinedStarTutorial;
class ViewGameDefinedFreeGlimcoins;

// ---- reset ----

// Empties the course and sets the run's values back before play; one frame later, play.
class GameDefinedResetState final : public DefinedEnumeratorBehaviour {
public:
    engine::Routine Enumerator() override;
    // The reset's work without the wait (tests).
    static void ResetRun(GameDefinedContext& context);
};

// ---- play and countdown ----

class GameDefinedState final : public DefinedUpdateBehaviour {
public:
    RewardController* rewardController = nullptr;
    Core::Settings::Controller* settings = nullptr;
    Core::Audio::Music::Controller* music = nullptr;
    Core::Audio::Music::MusicData* musicData = nullptr;
    ViewGameHeader* gameHeader = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnPause();
    // The goal.
    void FinishLevel();
    void UpdateRenderTextureScale();
    void UpdateWorld();
    void UpdateGameplay();

private:
    // False when the frame ends here (the goal).
    bool HandleTriggers(bool& obstacleHit);
    void FollowStems();
    engine::EventToken pauseToken_ = 0;
    Subscription scale_;
};

class GameDefinedStartState final : public DefinedUpdateBehaviour {
public:
    static constexpr float Seconds = Countdown::Seconds;
    // Bound to the overlay's countdown card on each entry; lives and dies with the level's machine.
    CountdownView view;
    float startCountdown = 0.0f;
    float cachedCountdown = 0.0f;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void UpdateElements();
};

// ---- results ----

// The restart gate and the way into the overlay's pages, shared by both result screens and the pause.
class DefinedScreen {
public:
    // Checks the battery and the restart tokens before spending either, so a refused restart costs
    // nothing: too little charge opens the recharge page, too few tokens the tickets page (both through
    // the wait state, with back as the way back). True when both were spent and the reset may follow.
    static bool PassRestartGate(DefinedMachineBase& machine, const Bar::BackAction& back);
    // Parks the machine in the wait state and opens a page with back as the way back. A page that is not
    // built yet (logged by the bar) takes the player straight back instead of leaving the run parked.
    static void OpenPage(DefinedMachineBase& machine, const Bar::BackAction& back,
                         const std::function<void(Bar::BackAction)>& show);
    // Leaves whatever screen is shown, before a scene load.
    static void Leave(DefinedMachineBase& machine);
    // The battery as the widget shows it: "∞" while unlimited play runs, else the charge; the timer.
    static void UpdateBatteryElement(const BatteryDisplay& widget);
    // The "Decrease" animation and sound, unless unlimited play runs.
    static void PlayDecrease(const BatteryDisplay& widget);
    // One frame of the drone's glide after the run; false once it has ended.
    static bool FlyOn(GameDefinedContext& context);
};

class GameDefinedResultState final : public DefinedEnumeratorBehaviour {
public:
    ViewGameDefinedResult* view = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;
    Core::Battery::Controller* battery = nullptr;
    Core::StateHelper::Controller* stateHelper = nullptr;
    int32_t levelScore = 0;
    int32_t stars = 0;  // this victory's grade, shown again on a return from a page
    bool isBonusReward = false;
    bool isFreeGlimcoins = false;
    bool showStarTutorial = false;
    bool hideSlow = false;
    float hideTime = 0.0f;
    bool nextLevel = false;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    void OnNextLevel();
    void LoadNextLevel();
    void Restart();
    void Return();
    void OnQuit();

private:
    void Grade();
    void UpdateLevelData(float score, float levelDistance, int32_t grade);
    void Bind();
    void Unbind();
    void OpenPage(const std::function<void(Bar::BackAction)>& show);
    void HideSlow();
    Subscription timeChecked_;
    engine::EventToken buttonTokens_[5] = {};
    Bar::TopBarListeners barListeners_;
};

class GameDefinedResultStateFailed final : public DefinedEnumeratorBehaviour {
public:
    Core::StateHelper::Controller* stateHelper = nullptr;
    ViewGameDefinedResultFailed* view = nullptr;
    Core::Battery::Controller* battery = nullptr;
    bool hideSlow = false;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    void Restart();
    void Return();
    void OnQuit();

private:
    // Saves the defeat's progress; gives its score.
    float SaveProgress(float distance);
    // The defeat's figures, shown on every entry (also back from an overlay page).
    float shownDistance_ = 0.0f;
    int32_t shownScore_ = 0;
    void OpenPage(const std::function<void(Bar::BackAction)>& show, bool quickShow);
    void SetHelp(bool offered);
    Subscription timeChecked_;
    engine::EventToken buttonTokens_[3] = {};
    Bar::TopBarListeners barListeners_;
};

// ---- side screens ----

// Parks the machine while an overlay page is open.
class GameDefinedBarState final : public DefinedBehaviour {};

class GameDefinedPauseState final : public DefinedUpdateBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    Core::Battery::Controller* battery = nullptr;
    ViewGamePause* view = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void Restart();
    void Return();

private:
    void Bind();
    BatteryDisplay Widget() const;
    Subscription timeChecked_;
    Unbinders unbind_;
};

class GameDefinedLowPerformanceState final : public DefinedBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewLowPerformance* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;

private:
    Unbinders unbind_;
};

class GameDefinedSharingState final : public DefinedUpdateBehaviour {
public:
    ViewGameSharing* view = nullptr;
    ViewGameDefinedResult* viewResult = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

private:
    Bar::TopBarListeners barListeners_;
    engine::EventToken replayToken_ = 0;
    Unbinders pictureButtons_;
};

class GameDefinedStarTutorialState final : public DefinedBehaviour {
public:
    ViewGameDefinedStarTutorial* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    void OnOk();

private:
    engine::EventToken okToken_ = 0;
};

class GameDefinedFreeGlimcoins final : public DefinedUpdateBehaviour {
public:
    enum class FreeGlimcoinState { None = 0, Slide1 = 1, Slide2 = 2, Powerups = 3 };
    static constexpr float CoinShowingTime = 1.75f;

    FreeGlimcoinState glimcoinStateLast = FreeGlimcoinState::None;
    FreeGlimcoinState glimcoinState = FreeGlimcoinState::None;
    ViewGameDefinedFreeGlimcoins* view = nullptr;
    float coinTimer = 0.0f;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

private:
    engine::EventToken nextToken_ = 0;
    engine::EventToken powerupToken_ = 0;
};

}  // namespace Quorvin::Orvex::Game::Defined
