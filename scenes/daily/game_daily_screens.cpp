// Sections: result | rewarded replay | pause | low performance | views
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/game_services.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_shared_views.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/replay_recording.h"
#include "run/views/create_share_image.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_game_sharing.h"
#include "run/views/view_low_performance.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/daily/game_daily_views.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Game::Daily {

namespace {
using Core::CoreMachine;
using Core::StateHelper::Origin;
using namespace ScreenBinding;
// Length of the sound fade before a rewarded ad, counted in the TimeProvider's time.
constexpr float kAdFadeSeconds = 0.15f;

void SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

// Switches the parent object and not the text itself, so whatever else sits under that parent is
// shown or hidden with it.
void ShowParent(engine::Text* text, bool shown) {
    if (text == nullptr) return;
    engine::Transform* parent = text->transform()->parent();
    if (parent != nullptr) parent->gameObject()->SetActive(shown);
}

// "USE TICKET\n+{0} reward" with what a golden ticket adds to the day's coin reward.
void SetGoldenTicketText(engine::Text* text0, engine::Text* text1) {
    RewardController* reward = CoreMachine::Reward();
    const int32_t base = reward->DailyCoinReward();
    const std::string text =
        fmt::format("USE TICKET\n+{0} reward", reward->GoldenTicketMultiplier() * base - base);
    SetText(text0, text);
    SetText(text1, text);
}

}  // namespace

// --- result ------------------------------------------------------------------------------------------------

void GameDailyResultState::OnEnter() {
    GameDailyContext& c = *context;
    RewardController* reward = CoreMachine::Reward();
    Core::Save::Controller* save = CoreMachine::Save();
    view = View::Get<ViewGameDailyResult>();
    bar = View::Get<Bar::ViewGlobalBars>();

    if (Core::Audio::Music::Controller* music = CoreMachine::Music()) music->PlayNormal(0, false);
    // Paid once, on the entry that follows the attempt; a return from a page pays nothing again.
    const bool firstEntry = c.runJustEnded;
    if (firstEntry) {
        Sounds::PlayVoice("Voice_ChallengeCompleted");
        Sounds::Play("Success");
        Core::CoreContext::CollectEnergy(reward->DailyEnergyReward());
        save->SetHasDailyEverBeenCompleted(true);
        save->AddDailyVictory();
        reward->SetGoldenTicketActive(false);
        // Kept in the state because the pop-up comes later, in Enumerator. With 0 coins,
        // giveDailyReward stays false and the pop-up and its wait are skipped.
        coinReward = reward->DailyAccumulatedGlimcoins();
        giveDailyReward = coinReward > 0;
        // The attempt's score goes to the board once, here.
        if (Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard())
            leaderboard->SendScore(reward->data != nullptr ? reward->data->lastDailyScore : 0);
        c.runJustEnded = false;
    }

    if (bar != nullptr) {
        // Old bindings go first, so that entering the state again does not make one tap run a
        // handler twice.
        barListeners_.Release();
        bar->WriteCounters();
        bar->ShowBackButton(true);
        barListeners_.Bind(bar->back.Get(), [this] { OnChallenges(); });
        // Builds the click handler for a bar page: switch to the bar state first, then open the
        // page with a back action that leads to Return. The page function is captured by value
        // because the handler outlives this method.
        auto page = [this](std::function<void(Bar::BackAction)> show) {
            return [this, show] {
                machine->ActivateBehaviour<GameDailyBarState>();
                show(Bar::BackAction(machine, [this] { Return(); }));
            };
        };
        barListeners_.Bind(bar->profile.Get(), page([](Bar::BackAction b) {
                               Bar::BarMachine::ShowProfile(std::move(b), false);
                           }));
        barListeners_.Bind(bar->btnCoins.Get(),
                           page([](Bar::BackAction b) { Bar::BarMachine::ShowBuyCoins(std::move(b)); }));
        barListeners_.Bind(bar->upgrades.Get(),
                           page([](Bar::BackAction b) { Bar::BarMachine::ShowUpgrades(std::move(b)); }));
        barListeners_.Bind(bar->settings.Get(),
                           page([](Bar::BackAction b) { Bar::BarMachine::ShowSettings(std::move(b)); }));
        bar->Show();
    }
    if (view != nullptr) {
        Release(unbind_);
        OnClick(unbind_, view->restart, [this] { OnPlayAd(); });
        // Restarting goes through a rewarded ad, so the button needs a connection. This is checked
        // on entry, not while the screen is open.
        if (view->restart != nullptr)
            view->restart->SetInteractable(engine::GameServicesPlatform::Service().InternetReachable());
        OnClick(unbind_, view->challenges, [this] { OnChallenges(); });
        OnClick(unbind_, view->share, [this] { OnShare(); });
        OnClick(unbind_, view->dailyTicket, [this] { OnTicket(); });
        if (view->dailyTicket != nullptr)
            view->dailyTicket->SetInteractable(!reward->IsDailyTicketRewardConsumed());
        SetGoldenTicketText(view->rewardMultiplier, view->rewardMultiplierOverlay);
    }
    if (reward->data != nullptr)
        CoreMachine::StateHelper()->LevelResult().score = static_cast<float>(reward->data->lastDailyScore);
    UpdateRewardUI();
    // Both subscriptions capture this state and are released in OnLeave; a callback arriving after
    // that would update a hidden screen.
    timer_.Set(save->higscoreTimeRemainUpdatedAction, [this] {
        if (view != nullptr) SetText(view->timer, Core::Save::Controller::HighscoreTimeRemainString());
    });
    // A new daily day while the screen is open: the texts follow; nothing is reported again.
    seed_.Set(save->higscoreSeedUpdatedAction, [this] { UpdateRewardUI(); });
    Replay::Stop();
}

void GameDailyResultState::OnLeave() {
    Release(unbind_);
    if (view != nullptr) view->Hide();
    barListeners_.Release();
    if (bar != nullptr) bar->Hide();
    timer_.Release();
    seed_.Release();
}

// Safe to call repeatedly: it only reads the reward and save state and rewrites the texts. It runs
// on entry, after a ticket tap and when the daily seed changes.
void GameDailyResultState::UpdateRewardUI() {
    if (view == nullptr) return;
    RewardController* reward = CoreMachine::Reward();
    Core::Save::Controller* save = CoreMachine::Save();
    const int32_t c = reward->DailyAccumulatedGlimcoins();
    const int32_t m = reward->GoldenTicketMultiplier();
    SetText(view->reward, fmt::format("{0}", c));
    // What the ticket would add on top of the plain reward: 120 coins with a multiplier of 3 show
    // 240, not 360.
    SetText(view->rewardWithTicket, fmt::format("{0}", c * m - c));
    // The first marker lights up for either kind of reward taken, the second for the ticket reward
    // alone, so taking the ticket reward lights both.
    if (view->rewardMarker0 != nullptr)
        view->rewardMarker0->gameObject()->SetActive(reward->IsDailyRewardConsumed() ||
                                                     reward->IsDailyTicketRewardConsumed());
    if (view->rewardMarker1 != nullptr)
        view->rewardMarker1->gameObject()->SetActive(reward->IsDailyTicketRewardConsumed());
    view->UpdateTicketCount(reward->GoldenTicketAmount(), RewardController::GoldenTicketBuyAmount);
    ShowParent(view->rewardMultiplier, false);
    ShowParent(view->rewardWithTicket, false);
    const RewardProfile* profile = reward->data;
    SetText(view->nextDailyDistance, fmt::format("{0}", save->NextCheckpointDistance()));
    // Cut down to whole units as during the run, so 743.9 shows as 743. Without a profile, the
    // distance and score texts show 0.
    SetText(
        view->distanceAccumulated,
        fmt::format("{0}",
                    profile != nullptr ? static_cast<int32_t>(std::floor(profile->lastDailyDistance)) : 0));
    SetText(view->scoreAccumulated, fmt::format("{0}", profile != nullptr ? profile->lastDailyScore : 0));
    SetText(view->score, fmt::format("{0}", profile != nullptr ? profile->lastDailyScore : 0));
    SetText(view->scoreGoal, fmt::format("{0}", reward->DailyScoreTarget()));
    if (view->challengeComplete != nullptr)
        view->challengeComplete->gameObject()->SetActive(reward->IsDailyCompleted());
    // Written here as well as by the timer subscription, so the text is filled before the first
    // timer event arrives.
    SetText(view->timer, Core::Save::Controller::HighscoreTimeRemainString());
}

// Runs in sequence: fly on until FlyOnStep reports the end, show the coins once, then open the
// result view and watch for Escape. The buttons are bound in OnEnter, before any of this.
engine::Routine GameDailyResultState::Enumerator() {
    GameDailyContext& c = *context;
    while (FlyOnStep(c.speedEaseOutTime, *c.settings, *c.player)) co_yield nullptr;
    if (giveDailyReward) {
        engine::Debug::Log("Give daily reward");
        // Cleared before the wait, so leaving the screen during the pop-up does not make it appear
        // again on the next entry.
        giveDailyReward = false;
        Bar::ViewCoinsAcquired* popUp = View::Get<Bar::ViewCoinsAcquired>();
        if (popUp != nullptr) popUp->Announce(coinReward);
        co_yield engine::WaitForSeconds{1.75f};
        if (popUp != nullptr) popUp->Hide();
    }
    // The wallet count is refreshed after the pop-up has gone, so a change in the total is seen
    // once the reward has been announced.
    if (bar != nullptr) bar->SetCoins(Core::CoreContext::walletCoins);
    if (view != nullptr) view->Show();
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            OnChallenges();
            co_return;
        }
        co_yield nullptr;
    }
}

// The texts are refreshed whatever the outcome, since the ticket count may have changed. A new
// attempt starts only if the ticket is active afterwards; otherwise the player stays on this
// screen.
void GameDailyResultState::OnTicket() {
    RewardController* reward = CoreMachine::Reward();
    bool isIAPReference = false;
    reward->HandleGoldenTickets(isIAPReference);
    UpdateRewardUI();
    if (!isIAPReference) engine::Debug::Log("The store is not ready for golden tickets.");
    if (reward->GoldenTicketActive()) OnPlay();
}

void GameDailyResultState::OnPlay() {
    machine->ActivateBehaviour<GameDailyResetState>();
}

// The machine is cleared before the home scene is loaded. The back button, the challenges button
// and Escape all end here.
void GameDailyResultState::OnChallenges() {
    machine->Clear();
    CoreMachine::LoadHome();
}

void GameDailyResultState::OnShare() {
    machine->ActivateBehaviour<GameDailySharingState>();
}

// On the way back from a bar page the view is told to show quickly; EndAttempt asks for the full
// animation after an attempt below the target.
void GameDailyResultState::Return() {
    machine->ActivateBehaviour<GameDailyResultState>();
    if (view != nullptr) view->SetQuickShow(true);
}

// --- rewarded replay ---------------------------------------------------------------------------------------

void GameDailyResultState::OnPlayAd() {
    if (engine::Application::isEditor()) {
        OnPlay();
        return;
    }
    Core::RewardedAd& ad = Core::Ads::rewardedAd;
    if (!ad.CanShow(Core::Ads::placementEndOfRunForced)) {
        ad.CacheAd();
        return;
    }
    // Disabled before the coroutine starts, so a second tap cannot launch another ad over the
    // first. AwaitAdResult enables it again if the ad does not succeed.
    if (view != nullptr && view->restart != nullptr) view->restart->SetInteractable(false);
    machine->StartCoroutine(AwaitAdResult());
}

engine::Routine GameDailyResultState::AwaitAdResult() {
    FadedVolume volumes;
    for (float elapsed = 0.0f; elapsed < kAdFadeSeconds; elapsed += TimeProvider::deltaTime) {
        // Volume falls in a straight line: 0.05 seconds into the 0.15 second fade it is about
        // 0.67.
        volumes.Set(1.0f - elapsed / kAdFadeSeconds);
        co_yield nullptr;
    }
    // The loop ends when elapsed passes the limit, so its last step is usually a little above
    // zero; this line makes the ad start in full silence.
    volumes.Set(0.0f);
    Core::RewardedAd& ad = Core::Ads::rewardedAd;
    co_yield ad.Show(std::string(Core::Ads::placementEndOfRunForced));
    // Restored before the result is looked at, so the sound comes back whether or not the ad was
    // watched to success.
    volumes.Restore();
    if (ad.result == Core::RewardedAd::Result::Success) {
        OnPlay();
    } else if (view != nullptr && view->restart != nullptr) {
        view->restart->SetInteractable(true);
    }
}

// --- pause -------------------------------------------------------------------------------------------------

void GameDailyPauseState::OnEnter() {
    settings = CoreMachine::Settings();
    view = View::Get<ViewGamePause>();
    if (view != nullptr) {
        // Local copies let the scale callback capture the settings and the context by value,
        // without going through this state.
        Core::Settings::Controller* s = settings;
        GameDailyContext* c = context;
        Release(unbind_);
        if (view->canvasAnim != nullptr) view->canvasAnim->SetBool("hideSlow", false);
        // The daily challenge costs no battery.
        if (view->batteryGrp != nullptr) view->batteryGrp->SetAlpha(0.0f);
        view->SetQuitText(view->quitToHomeString);
        OnClick(unbind_, view->resume, [this] { OnResume(); });
        OnClick(unbind_, view->quit, [this] { OnQuit(); });
        OnClick(unbind_, view->back, [] { CoreMachine::LoadChallenges(); });
        if (view->restart != nullptr) view->restart->gameObject()->SetActive(false);
        // Music back on: the day's song from its first stem.
        BindPauseSettings(
            unbind_, *view, *s, *context->settings,
            [s, c](float value) {
                // Written for all modes and then applied to the context straight away, so the new
                // scale is visible behind the pause page.
                s->SetRenderTextureScaleAllModes(value);
                c->renderTextureScale = value;
                c->UpdateRenderTexture();
            },
            [] { CoreMachine::Music()->PlayStem(0, true, false, 0.0f); });
        view->Show();
    }
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(true);
}

void GameDailyPauseState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CoreMachine::LoadChallenges();
}

// Reads the frame rate toggle and the sensitivity slider on every way out through this method, not
// just on resume. A missing or switched-off 30 toggle means 60.
void GameDailyPauseState::OnLeave() {
    if (view != nullptr) {
        settings->SetTargetFrameRate(view->targetFPS30 != nullptr && view->targetFPS30->isOn() ? 30 : 60);
        if (view->sensitivitySlider != nullptr) {
            engine::Prefs::SetFloat(Core::Settings::Controller::InputSensitivityKey,
                                    view->sensitivitySlider->value());
            engine::Prefs::Save();
        }
    }
    Release(unbind_);
    if (view != nullptr) view->Hide();
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(false);
    // Tells the play state that it is being resumed, so the line for a repeated challenge start is
    // not spoken again. The play state clears the mark when it is left.
    CoreMachine::StateHelper()->origin = Origin::Pause;
}

void GameDailyPauseState::OnResume() {
    GameDailyContext& c = *context;
    // Chooses the state by the jet's end time: with an end at 25, a pause at 22 returns to the
    // jet, while one at 25 exactly returns to normal flight.
    if (c.player->jetPowerEnds > c.run.gameTime)
        machine->ActivateBehaviour<GameDailyJetState>();
    else
        machine->ActivateBehaviour<GameDailyState>();
}

void GameDailyPauseState::OnQuit() {
    CoreMachine::Reward()->SetGoldenTicketActive(false);
    Replay::Stop();
    // The view is copied to a local because the machine is cleared next; from there on, nothing is
    // read from this state's own fields.
    ViewGamePause* v = view;
    machine->Clear();
    if (v != nullptr) v->Hide();
    CoreMachine::LoadHome();
}

// --- sharing ---------------------------------------------------------------------------------------------

void GameDailySharingState::OnEnter() {
    viewResult = View::Get<ViewGameDailyResult>();
    view = View::Get<ViewGameSharing>();
    bar = View::Get<Bar::ViewGlobalBars>();
    Release(unbind_);
    if (view != nullptr) {
        view->Show();
        if (view->shareReplay != nullptr) view->shareReplay->gameObject()->SetActive(true);
        const bool replay = CoreMachine::Settings()->Replay();
        view->SetSharingGraphicsActive(replay);
        Replay::UpdateShareButton(view->shareReplay, replay);
        OnClick(unbind_, view->shareReplay, [this] { OnShareReplay(); });
        BindSharePictureButtons(unbind_, view->shareSquare, view->shareTall, view->shareWide, *machine,
                                viewResult != nullptr ? viewResult->shareImage : nullptr,
                                CreateShareImage::CaptureOrigin::Daily);
    }
    if (bar != nullptr) {
        bar->ShowBackButton(true);
        bar->ShowPilotName(false);
        bar->Show();
        barListeners_.Release();
        barListeners_.Bind(bar->back.Get(), [this] { OnBack(); });
    }
}

// The last segment may still be written when the page opens: the replay button comes on once it is.
void GameDailySharingState::OnUpdate() {
    if (view != nullptr) Replay::UpdateShareButton(view->shareReplay, CoreMachine::Settings()->Replay());
}

// Marks where the player came from, hides the page and drops its handlers; entering again binds
// them anew.
void GameDailySharingState::OnLeave() {
    CoreMachine::StateHelper()->origin = Origin::Share;
    if (view != nullptr) view->Hide();
    Release(unbind_);
    barListeners_.Release();
}

void GameDailySharingState::OnShareReplay() {
    Replay::ShareReplay();
}

void GameDailySharingState::OnBack() {
    machine->ActivateBehaviour<GameDailyResultState>();
    if (view != nullptr) view->SetQuickShow(true);
}

// --- low performance ---------------------------------------------------------------------------------------

void GameDailyLowPerformanceState::OnEnter() {
    settings = CoreMachine::Settings();
    view = View::Get<ViewLowPerformance>();
    Sounds::Play("MenuOpen");
    if (view == nullptr) return;
    Core::Settings::Controller* s = settings;
    GameDailyContext* c = context;
    Release(unbind_);
    BindLowPerformance(
        unbind_, *view, *s,
        [s, c](float value) {
            // Changes the game mode's scale, unlike the pause page, which sets all modes. The
            // value is read back from the settings, so the context uses what the settings report
            // and not the raw slider value.
            s->SetRenderTextureScaleGameMode(value);
            c->renderTextureScale = s->RenderTextureScaleGameMode();
            c->UpdateRenderTexture();
        },
        [this] { machine->ActivateBehaviour<GameDailyState>(); });
    view->Show();
}

void GameDailyLowPerformanceState::OnLeave() {
    Sounds::Play("MenuClose");
    Release(unbind_);
    if (view != nullptr) view->Hide();
}

// --- views -------------------------------------------------------------------------------------------------

void ViewGameDailyResult::SetQuickShow(bool quick) {
    if (canvasAnim != nullptr) canvasAnim->SetBool("quickShow", quick);
}

// Shows the tickets held against the amount passed as total, for example 3 / 5; the first number
// is not capped.
void ViewGameDailyResult::UpdateTicketCount(int32_t amount, int32_t total) {
    SetText(ticketCount, fmt::format("{0} / {1}", amount, total));
}

}  // namespace Quorvin::Orvex::Game::Daily
