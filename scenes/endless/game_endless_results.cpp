// Sections: result entry and leave | bests | result routine and pages | ad break | rewarded offer |
// interstitial | listener fades | view
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/run/game_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/math/random.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_machine.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/statistics_display.h"
#include "run/views/view_game_rewarded_ad.h"
#include "scenes/endless/game_endless_states.h"
#include "scenes/endless/game_endless_views.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Game::Endless {

namespace {
using Core::CoreMachine;

// Texts in a view may be left unassigned. The setters below rely on this check, so a layout
// without one of the labels still works.
void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

// A copy of the reward with its texts in the player's language.
AdReward Localize(const AdReward& reward) {
    AdReward shown = reward;
    // An empty key skips the lookup and stays an empty text. The results go into the copy, so the
    // authored reward keeps its keys and can be localized again for the next screen.
    auto copy = [](const std::string& key) { return key.empty() ? key : Localized::GetCopy(key, key); };
    shown.title = copy(reward.title);
    shown.description = copy(reward.description);
    shown.awardedText = copy(reward.awardedText);
    return shown;
}
}  // namespace

// --- result entry and leave --------------------------------------------------------------------------------

void GameEndlessResultState::OnEnter() {
    GameEndlessContext& c = *context;
    TimeProvider::timeScale = 1.0f;
    // A granted bonus lasts one run.
    c.activeAdReward = nullptr;
    result = View::Get<ViewGameEndlessResult>();
    bar = View::Get<Bar::ViewGlobalBars>();

    // Coming back from a page enters this state again with pending already cleared. The round
    // values and new-best flags then keep what the first entry stored. Comparing again would lose
    // the marks, because the saved best by then equals the round.
    if (c.outcome.pending) StoreBests();

    if (result != nullptr) {
        result->RefreshWalletEnergy();
        result->SetRoundEnergy(roundEnergy);
        // The bests are read after StoreBests, so a record set in this run shows up at once as the
        // best value too.
        result->SetBestEnergy(engine::Prefs::GetInt(kBestEnergyKey, 0));
        result->SetRoundDistance(roundDistance);
        result->SetBestDistance(engine::Prefs::GetFloat(kBestDistanceKey, 0.0f));
        result->SetRoundScore(roundScore);
        result->SetBestScore(engine::Prefs::GetInt(kHighscoreKey, 0));
        result->SetBestScoreAnimatorBool(newBestScore);
        if (StatisticsDisplay* stats = result->statisticsDisplay) {
            stats->SetEnergyState(newBestEnergy);
            stats->SetDistanceState(newBestDistance);
            stats->SetScoreState(newBestScore);
            stats->SetTitleState(newBestEnergy || newBestDistance || newBestScore);
        }
        Release(unbind_);
        OnClick(unbind_, result->restart, [this] { OnRestart(); });
        OnClick(unbind_, result->quit, [this] { OnQuit(); });
        OnClick(unbind_, result->upgrades, [this] { OpenPage(true, Bar::BarMachine::ShowUpgrades); });
        result->Show();
    }
    if (bar != nullptr) {
        bar->WriteCounters();
        bar->ShowBackButton(true);
        // The bar's buttons are separate from the result view's, so they have their own listener
        // list, and both lists are emptied before binding. OnLeave releases them as well, which
        // keeps the result's handlers from firing while a page is open.
        barListeners_.Release();
        barListeners_.Bind(bar->back.Get(), [this] { OnQuit(); });
        barListeners_.Bind(bar->upgrades.Get(), [this] { OpenPage(true, Bar::BarMachine::ShowUpgrades); });
        barListeners_.Bind(bar->profile.Get(), [this] {
            OpenPage(true,
                     [](Bar::BackAction back) { Bar::BarMachine::ShowProfile(std::move(back), false); });
        });
        // The coin page passes false, so opening it leaves the quickShow flag as it stands, while
        // the other pages set it.
        barListeners_.Bind(bar->btnCoins.Get(), [this] { OpenPage(false, Bar::BarMachine::ShowBuyCoins); });
        barListeners_.Bind(bar->settings.Get(), [this] { OpenPage(true, Bar::BarMachine::ShowSettings); });
        bar->Show();
    }
}

void GameEndlessResultState::OnLeave() {
    Release(unbind_);
    barListeners_.Release();
    if (result != nullptr) result->Hide();
    if (bar != nullptr) bar->Hide();
}

// --- bests -------------------------------------------------------------------------------------------------

// From the values frozen at the crash, on the first entry after it only.
void GameEndlessResultState::StoreBests() {
    GameEndlessContext& c = *context;
    c.outcome.pending = false;
    roundEnergy = c.outcome.energy;
    roundDistance = c.outcome.distance;
    // The score is computed from the two frozen values, so it matches the energy and distance
    // shown beside it.
    roundScore = c.Score(roundEnergy, roundDistance);
    // All three comparisons come before the writes, and a tie is no record: with a best of 500, a
    // round of 500 changes nothing and 501 is stored. A missing key counts as 0, so the first run
    // needs more than 0 to set a best.
    newBestEnergy = engine::Prefs::GetInt(kBestEnergyKey, 0) < roundEnergy;
    newBestScore = engine::Prefs::GetInt(kHighscoreKey, 0) < roundScore;
    newBestDistance = engine::Prefs::GetFloat(kBestDistanceKey, 0.0f) < roundDistance;
    if (newBestEnergy) engine::Prefs::SetInt(kBestEnergyKey, roundEnergy);
    if (newBestScore) engine::Prefs::SetInt(kHighscoreKey, roundScore);
    if (newBestDistance) engine::Prefs::SetFloat(kBestDistanceKey, roundDistance);
    engine::Prefs::Save();
}

// --- result routine and pages ------------------------------------------------------------------------------

engine::Routine GameEndlessResultState::Enumerator() {
    // The player's flight after the crash is played out first, one step per frame. Escape is not
    // read until it has ended, though the buttons already work.
    GameEndlessContext& c = *context;
    while (FlyOnStep(c.speedEaseOutTime, *c.settings, *c.player)) co_yield nullptr;
    if (result != nullptr) result->SetQuickShow(true);
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            OnQuit();
            // OnQuit has cleared the machine, so the routine ends here instead of waiting for
            // another frame.
            co_return;
        }
        co_yield nullptr;
    }
}

void GameEndlessResultState::OnQuit() {
    machine->Clear();
    CoreMachine::LoadHome();
}

void GameEndlessResultState::Return() {
    machine->ActivateBehaviour<GameEndlessResultState>();
}

void GameEndlessResultState::OpenPage(bool quickShow, void (*show)(Bar::BackAction)) {
    if (quickShow && result != nullptr) result->SetQuickShow(true);
    // The bar state must be active before the page is shown. A page that calls back immediately
    // then ends on the result state. In the opposite order, the bar state would be activated last
    // and the player would be left there.
    machine->ActivateBehaviour<GameEndlessBarState>();
    // A page not built yet sends the screen straight back.
    show(Bar::BackAction(machine, [this] { Return(); }));
}

// --- ad break ----------------------------------------------------------------------------------------------

void GameEndlessResultState::OnRestart() {
    GameEndlessContext& c = *context;
    // Both counters drop on each restart from the result, whichever ad follows. They may fall
    // below zero while no ad is ready, which keeps that ad due until a restart finds it ready.
    c.rewardedAdCooldownRounds -= 1;
    c.interstitialCooldownRounds -= 1;
    const bool editor = engine::Application::isEditor();
    // An offer needs a bonus to offer: without any authored, the offer is skipped and stays due.
    const bool rewardedReady =
        !c.adRewards.empty() && (editor || Core::Ads::rewardedAd.CanShow(Core::Ads::placementEndOfRun));
    const bool interstitialReady =
        editor || Core::Ads::interstitial.CanShow(Core::Ads::placementEndOfRunForced);
    // Each branch stores the counters after its own change and before it switches state, so the
    // count is already saved when an ad starts.
    auto store = [&c] {
        engine::Prefs::SetInt(kRewardedAdCooldownRoundsKey, c.rewardedAdCooldownRounds);
        engine::Prefs::SetInt(kInterstitialCooldownRoundsKey, c.interstitialCooldownRounds);
        engine::Prefs::Save();
    };
    // The rewarded offer comes first when both ads are due. The interstitial's counter is not
    // reset in that case, so it remains due for the next restart.
    if (c.rewardedAdCooldownRounds <= 0 && rewardedReady) {
        // The upper bound is excluded, as the pick below also needs to stay inside the list, so
        // this gives 3 or 4. From 3, the next restarts count 2, 1 and 0, and the third one is due
        // again.
        c.rewardedAdCooldownRounds = engine::Random::Range(3, 5);
        const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(c.adRewards.size()));
        c.activeAdReward = c.adRewards[static_cast<size_t>(pick)];
        store();
        machine->ActivateBehaviour<GameEndlessRewardedAdState>();
    } else if (c.interstitialCooldownRounds <= 0 && interstitialReady) {
        // From 2, the next restart counts to 1 and the one after to 0, so at least one restart
        // passes between two interstitials.
        c.interstitialCooldownRounds = 2;
        store();
        machine->ActivateBehaviour<GameEndlessInterstitialState>();
    } else {
        store();
        machine->ActivateBehaviour<GameEndlessResetState>();
    }
}

// --- rewarded offer ----------------------------------------------------------------------------------------

void GameEndlessRewardedAdState::OnEnter() {
    TimeProvider::timeScale = 1.0f;
    // The pointer doubles as the signal to the routine: null means the player has not answered
    // yet. It is cleared on entry and on leaving, so an earlier acceptance cannot start a video.
    rewardedAd = nullptr;
    offer = View::Get<ViewGameRewardedAd>();
    granted = View::Get<ViewGameAquiredAdReward>();
    if (offer == nullptr) return;
    if (context->activeAdReward != nullptr) offer->Set(Localize(*context->activeAdReward));
    Release(unbind_);
    OnClick(unbind_, offer->back, [this] { OnDecline(); });
    OnClick(unbind_, offer->watch, [this] { OnAccept(); });
    offer->Show();
}

void GameEndlessRewardedAdState::OnAccept() {
    // The watch button answers once.
    if (rewardedAd != nullptr) return;
    // Setting the pointer is all that happens here. The routine sees it on its next pass, leaves
    // its waiting loop and plays the video.
    rewardedAd = &Core::Ads::rewardedAd;
}

void GameEndlessRewardedAdState::OnDecline() {
    // This must come before the state change, because OnLeave pays out an energy bonus that is
    // still active.
    context->activeAdReward = nullptr;
    machine->ActivateBehaviour<GameEndlessResetState>();
}

engine::Routine GameEndlessRewardedAdState::Enumerator() {
    while (rewardedAd == nullptr) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            OnDecline();
            co_return;
        }
        co_yield nullptr;
    }
    GameEndlessContext& c = *context;
    if (offer != nullptr) offer->Hide();
    // The current volume is remembered so that the fade after the video returns to it and not to
    // full volume.
    const float volume = engine::AudioListener::volume();
    co_yield FadeListener(volume, 0.0f);
    if (engine::Application::isEditor()) {
        co_yield engine::WaitForSeconds{kEditorVideoSeconds};
    } else {
        co_yield rewardedAd->Show(std::string(Core::Ads::placementEndOfRun));
        // A failed video withdraws the bonus. The popup and the payment in OnLeave both test this
        // same pointer, so clearing it is enough to skip them.
        if (rewardedAd->result == Core::RewardedAd::Result::Fail) c.activeAdReward = nullptr;
    }
    co_yield FadeListener(0.0f, volume);

    // A missing popup view skips just the announcement; the bonus itself stays active.
    if (c.activeAdReward != nullptr && granted != nullptr) {
        const AdReward shown = Localize(*c.activeAdReward);
        if (granted->icon != nullptr) granted->icon->SetSprite(shown.icon);
        SetText(granted->description, shown.awardedText);
        granted->Show();
        co_yield engine::WaitForSeconds{kBonusPopupSeconds};
        granted->Hide();
    }
    machine->ActivateBehaviour<GameEndlessResetState>();
}

void GameEndlessRewardedAdState::OnLeave() {
    GameEndlessContext& c = *context;
    // Energy is paid as the offer closes; every other bonus acts on the next run.
    if (const AdReward* energy = c.ActiveReward(AdReward::Type::SoftCurrencyBonus)) {
        engine::Debug::Log(fmt::format("AdReward: {0} energy", energy->value));
        // The cast drops any fraction, so a value of 12.9 pays 12. The reward is cleared
        // afterwards, which keeps it from being paid again or carried into the next run.
        Core::CoreContext::CollectEnergy(static_cast<int32_t>(energy->value));
        engine::Prefs::Save();
        c.activeAdReward = nullptr;
    }
    rewardedAd = nullptr;
    Release(unbind_);
    if (offer != nullptr) offer->Hide();
}

// --- interstitial ------------------------------------------------------------------------------------------

void GameEndlessInterstitialState::OnEnter() {
    // The fades count TimeProvider's deltaTime, so the scale is set to 1 to keep the run's speed
    // from shortening them.
    TimeProvider::timeScale = 1.0f;
}

engine::Routine GameEndlessInterstitialState::Enumerator() {
    // The steps follow the rewarded video, but the result is not looked at: nothing is granted,
    // and the reset follows however the ad ended.
    const float volume = engine::AudioListener::volume();
    co_yield FadeListener(volume, 0.0f);
    if (engine::Application::isEditor())
        co_yield engine::WaitForSeconds{GameEndlessRewardedAdState::kEditorVideoSeconds};
    else
        co_yield Core::Ads::interstitial.Show(std::string(Core::Ads::placementEndOfRunForced));
    co_yield FadeListener(0.0f, volume);
    machine->ActivateBehaviour<GameEndlessResetState>();
}

// --- listener fades ----------------------------------------------------------------------------------------

engine::Routine FadeListener(float from, float to) {
    const float length = GameEndlessRewardedAdState::kFadeSeconds;
    float elapsed = 0.0f;
    while (elapsed < length) {
        // The volume moves in a straight line: from 0.8 to 0 it stands at 0.4 halfway through. The
        // last step may overshoot the length, so the line after the loop sets the exact target,
        // which also covers a length of 0.
        engine::AudioListener::SetVolume(from + (to - from) * (elapsed / length));
        co_yield nullptr;
        elapsed += TimeProvider::deltaTime;
    }
    engine::AudioListener::SetVolume(to);
}

// --- view --------------------------------------------------------------------------------------------------

void ViewGameEndlessResult::RefreshWalletEnergy() {
    // The save is reached through the core machine, so without a live instance the label keeps its
    // text.
    if (walletEnergy != nullptr && Core::CoreMachine::instance() != nullptr)
        walletEnergy->SetText(fmt::format("{0}", CoreMachine::Save()->Badges()));
}
void ViewGameEndlessResult::SetRoundEnergy(int32_t value) {
    SetText(roundEnergy, fmt::format("{0}", value));
}
void ViewGameEndlessResult::SetBestEnergy(int32_t value) {
    SetText(bestEnergy, fmt::format("{0}", value));
}
void ViewGameEndlessResult::SetRoundScore(int32_t value) {
    SetText(roundScore, fmt::format("{0}", value));
}
void ViewGameEndlessResult::SetBestScore(int32_t value) {
    SetText(bestScore, fmt::format("{0}", value));
}
void ViewGameEndlessResult::SetRoundDistance(float value) {
    // The distance is rounded down for display only. Bests compare the full value, so 1234.9 after
    // 1234.2 is a new best although both read 1234.
    SetText(roundDistance, fmt::format("{0}", static_cast<int64_t>(std::floor(value))));
}
void ViewGameEndlessResult::SetBestDistance(float value) {
    SetText(bestDistance, fmt::format("{0}", static_cast<int64_t>(std::floor(value))));
}
void ViewGameEndlessResult::SetBestScoreAnimatorBool(bool isNew) {
    if (scoreAnimator != nullptr) scoreAnimator->SetBool("NewBest", isNew);
}
void ViewGameEndlessResult::SetQuickShow(bool quick) {
    // The crash sets this to false. The end of the flight, or opening most pages, sets it to true,
    // so returning to the result uses the quick variant.
    if (canvasAnim != nullptr) canvasAnim->SetBool("quickShow", quick);
}

}  // namespace Quorvin::Orvex::Game::Endless
