// The states of the endless machine, all on its single layer, each replacing the last:
// reset → play ⇄ {jet set-up → jet, pause} → at health 0 the result screen ⇄ overlay pages, then on
// restart the rewarded-video offer, the interstitial or nothing → reset.
//
// Sections: reset | play | jet | pause and low performance | results and ad rounds
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "overlay/bar_context.h"
#include "overlay/view_global_bars.h"
#include "run/views/widget_binders.h"
#include "scenes/endless/game_endless_machine.h"

namespace Quorvin::Orvex::Core {
class RewardedAd;
namespace Settings {
class Controller;
}
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Game {
class ViewGameHeader;
class ViewGamePause;
class ViewLowPerformance;
class ViewGameRewardedAd;
class ViewGameAquiredAdReward;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Endless {

class ViewGameEndlessResult;

// Preference keys of the mode.
inline constexpr const char* kRewardedAdCooldownRoundsKey = "rewardedAdCooldownRounds";
inline constexpr const char* kInterstitialCooldownRoundsKey = "interstitialCooldownRounds";
inline constexpr const char* kRemainingPowerupCooldownKey = "remainingPowerupCooldown";
inline constexpr const char* kBestEnergyKey = "BestEnergy";
inline constexpr const char* kHighscoreKey = "Highscore";
inline constexpr const char* kBestDistanceKey = "Distance";

// ---- reset ----

// Empties the course, starts the ramp and the run's values again, renews the power-up plan and applies a
// shield bonus; one frame later, play.
class GameEndlessResetState final : public EndlessEnumeratorBehaviour {
public:
    engine::Routine Enumerator() override;
    // The reset's work without the wait (tests).
    static void ResetRun(GameEndlessContext& context);
};

// ---- play ----

class GameEndlessState final : public EndlessUpdateBehaviour {
public:
    ViewGameHeader* gameHeader = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnPause();
    // The header's jet button.
    void OnUsePowerup();
    void UpdatePowerup();
    void ResetPowerup();
    // The star's bonus for a smashed obstacle, in segments.
    void giveStarBonusEnergy();
    void UsePowerupShield();

private:
    // The frame's triggers; true when one of them is a hit.
    bool HandleTriggers();
    engine::EventToken pauseToken_ = 0;
    engine::EventToken powerupToken_ = 0;
};

// ---- jet ----

// Builds the jet's gap on entry, then flies it.
class GameEndlessJetSetupState final : public EndlessBehaviour {
public:
    void OnEnter() override;
};

// The jet's flight: five times the speed through the gap, collecting only energy, on the ramp's clock.
class GameEndlessJetState final : public EndlessUpdateBehaviour {
public:
    ViewGameHeader* gameHeader = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;
    void OnPause();

private:
    engine::EventToken pauseToken_ = 0;
};

// ---- pause and low performance ----

class GameEndlessPauseState final : public EndlessUpdateBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewGamePause* pause = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnResume();
    void OnBack();
    void OnRestart();
    void OnQuit();
    // The render-scale slider: this mode's scale, then the texture.
    void OnQualityChanged(float value);

private:
    Unbinders unbind_;
};

// Never entered: the play state keeps no frame-rate watch.
class GameEndlessLowPerformanceState final : public EndlessBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewLowPerformance* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;

private:
    Unbinders unbind_;
};

// Parks the machine while an overlay page is open, at the clock's normal speed.
class GameEndlessBarState final : public EndlessBehaviour {
public:
    void OnEnter() override;
};

// ---- results and ad rounds ----

class GameEndlessResultState final : public EndlessEnumeratorBehaviour {
public:
    ViewGameEndlessResult* result = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;

    // The run shown, from the crash: set on the first entry after it, shown again on a return from a page.
    int32_t roundEnergy = 0;
    float roundDistance = 0.0f;
    int32_t roundScore = 0;
    bool newBestEnergy = false;
    bool newBestDistance = false;
    bool newBestScore = false;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    // The advertising break before the next run.
    void OnRestart();
    void OnQuit();
    // Back from an overlay page.
    void Return();

private:
    // Scores the frozen run and stores the bests it beats, once.
    void StoreBests();
    void OpenPage(bool quickShow, void (*show)(Bar::BackAction));
    Unbinders unbind_;
    Bar::TopBarListeners barListeners_;
};

class GameEndlessRewardedAdState final : public EndlessEnumeratorBehaviour {
public:
    // How long the listener's volume takes to fade out before a video and back in after it.
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr float kEditorVideoSeconds = 3.0f;
    static constexpr float kBonusPopupSeconds = 2.0f;

    Core::RewardedAd* rewardedAd = nullptr;  // set when the player accepts
    ViewGameRewardedAd* offer = nullptr;
    ViewGameAquiredAdReward* granted = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    void OnAccept();
    void OnDecline();

private:
    Unbinders unbind_;
};

class GameEndlessInterstitialState final : public EndlessEnumeratorBehaviour {
public:
    void OnEnter() override;
    engine::Routine Enumerator() override;
};

// Fades the audio listener's volume from `from` to `to` over the fade time of the application clock, a
// step a frame, and ends on `to` exactly.
engine::Routine FadeListener(float from, float to);

}  // namespace Quorvin::Orvex::Game::Endless
