// Sections: entry screen | playing | the leaderboard list | views
#include "scenes/home/home_challenges_state.h"

#include <fmt/format.h>

#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/reward_profile.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/game_services.h"
#include "engine/routine/scheduler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_machine.h"
#include "scenes/home/home_bar_state.h"
#include "scenes/home/home_main_state.h"
#include "scenes/home/home_media.h"
#include "scenes/home/view_challenges.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/leaderboard/leaderboard_widgets.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Home {

namespace {
using Core::CoreMachine;
using Game::OnClick;
using Game::Release;
constexpr float kAdFadeSeconds = 0.15f;

// Widgets may be left unassigned in a view, so the text and visibility helpers skip null ones
// instead of making each caller check.
void Write(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void Shown(engine::Component* part, bool shown) {
    if (part != nullptr) part->gameObject()->SetActive(shown);
}

}  // namespace

// --- entry screen ------------------------------------------------------------------------------------------

void HomeChallengesState::OnEnter() {
    view = View::Get<ViewChallenges>();
    Game::RewardController* reward = CoreMachine::Reward();
    Core::Save::Controller* save = CoreMachine::Save();
    // The rest of the screen uses the view and both controllers unchecked, so a missing one sends
    // the player to the main menu before anything is bound.
    if (view == nullptr || reward == nullptr || save == nullptr) {
        machine->ActivateBehaviour<HomeMainState>();
        return;
    }
    // Progress is shown as the distance of the last checkpoint reached over that of the next. With
    // checkpoints 500 apart and two reached, the text reads "1000/1500 = ". Missing reward data
    // makes the spacing 0.
    const int32_t cd = reward->data != nullptr ? reward->data->checkpointDistance : 0;
    const int32_t reached = save->DailyCheckpointsAccomplished();
    Write(view->score, fmt::format("{0}/{1} = ", reached * cd, (reached + 1) * cd));
    if (view->leaderboardPreview != nullptr) view->leaderboardPreview->OnLeaderboardUpdate();

    const bool completed = reward->IsDailyCompleted();
    const bool played = reward->IsDailyPlayed();
    // Drops the bindings of an earlier entry first, so that a click cannot run its handler twice.
    Release(unbind_);
    OnClick(unbind_, view->highscore, [this] { OnLeaderboard(); });
    if (view->tomorrowsGoal != nullptr) {
        Shown(view->tomorrowsGoal, completed);
        // The format is a translated text known only at run time, hence fmt::runtime. A
        // translation has to keep a valid {0} placeholder, because fmt throws on a malformed
        // format.
        const std::string format = Localized::GetCopy("daily.entry.tomorrowsGoal", "Tomorrows goal: {0}");
        Write(view->tomorrowsGoal, fmt::format(fmt::runtime(format), reward->DailyScoreTargetProjection()));
    }
    UpdateRewardTexts();
    // Whether today's challenge was played picks the button: the plain one for the first run, the
    // one behind a rewarded ad after that. Completion is separate and only governs tomorrow's goal
    // and the completed mark.
    Shown(view->daily, !played);
    Shown(view->dailyAd, played);
    Shown(view->callToAction, played);
    Shown(view->challengeComplete, completed);
    OnClick(unbind_, view->daily, [this] { OnPlay(); });
    OnClick(unbind_, view->dailyAd, [this] { OnPlayAd(); });
    OnClick(unbind_, view->stats, [] {});
    if (view->leaderboardPreview != nullptr)
        OnClick(unbind_, view->leaderboardPreview->Button(), [this] { OnLeaderboard(); });
    // Reachability is read once, on entry; the button does not follow a connection that changes
    // while the screen is open.
    if (view->dailyAd != nullptr)
        view->dailyAd->SetInteractable(engine::GameServicesPlatform::Service().InternetReachable());
    view->Show();

    if (auto* bar = View::Get<Bar::ViewGlobalBars>()) {
        // Other screens bind the same global bar, so this state's listeners are released before
        // binding and again on leaving. Otherwise one press of back could act for two screens.
        barListeners_.Release();
        bar->WriteCounters();
        barListeners_.Bind(bar->btnCoins.Get(), [this] { OnCoins(); });
        barListeners_.Bind(bar->back.Get(), [this] { OnBack(); });
        bar->ShowBackButton(true);
        bar->Show();
    }
    // Run once by hand so the time shows at once, then again whenever the battery controller
    // reports a time check. The handler uses this state and its view, so OnLeave has to release
    // it.
    auto countdown = [this] { Write(view->countDown, Core::Save::Controller::HighscoreTimeRemainString()); };
    countdown();
    if (Core::Battery::Controller* battery = CoreMachine::Battery())
        countdown_.Set(battery->timeCheckedAction, countdown);
    // A new seed can arrive while the screen is open. Only the reward texts are written again; the
    // score line and the choice of buttons stay as set on entry.
    seed_.Set(save->higscoreSeedUpdatedAction, [this] { UpdateRewardTexts(); });
    // The zero check keeps a single focus subscription even if the state is entered again without
    // having been left.
    if (Core::Video::Controller* video = CoreMachine::Video(); video != nullptr && focusToken_ == 0)
        focusToken_ = video->applicationFocusAction.Add([this](bool inFocus) { OnFocus(inFocus); });
}

// Back in the app with a teaser not seen yet: it plays full screen in place of the screen, without music.
void HomeChallengesState::OnFocus(bool inFocus) {
    if (!inFocus) return;
    Core::Video::Controller* video = CoreMachine::Video();
    if (video == nullptr || video->data == nullptr || view == nullptr) return;
    // A clip that is already running is left alone, so regaining focus does not start a second one
    // over it.
    if (engine::VideoPlayer* player = video->CurrentPlayer(); player != nullptr && player->isPlaying())
        return;
    // A negative index means that no teaser is left to show.
    const int32_t index = video->data->UnseenTeaserIndex();
    if (index < 0) return;
    // The callback below captures this reference and the index, not the state, so it does not
    // depend on the state still being active when the clip ends. It checks the reference before
    // turning the screen on again.
    engine::Ref<engine::GameObject> screen = view->gameObject();
    screen->SetActive(false);
    Media::StopMusic();
    Media::PlayClip(video->data->teasers[static_cast<size_t>(index)].clip, [screen, index] {
        // Marked as seen in the callback rather than at the start, so a teaser whose callback
        // never runs is offered again at the next focus.
        if (Core::Save::Controller* save = CoreMachine::Save()) save->SetTeaserIndexSeen(index, true);
        if (engine::GameObject* o = screen.Get()) o->SetActive(true);
        if (Core::Audio::Music::Controller* music = CoreMachine::Music()) music->PlayNormal(0, false);
    });
}

// Needs the reward and save controllers to exist: OnEnter calls and subscribes it only after its
// own null checks. The reward data alone may be missing, and then the coins read 0.
void HomeChallengesState::UpdateRewardTexts() {
    Game::RewardController* reward = CoreMachine::Reward();
    Core::Save::Controller* save = CoreMachine::Save();
    Write(view->reward, fmt::format("{0}", reward->data != nullptr ? reward->data->checkpointGlimcoins : 0));
    Write(view->distance, fmt::format("{0}", save->DailyDistanceAccumulated()));
    Write(view->scoreCurrent, fmt::format("{0}", save->DailyScoreAccumulated()));
    Write(view->nextDailyDistance, fmt::format("{0}", save->NextCheckpointDistance()));
}

// OnPlay calls this directly as well, so it must bear being run twice: the token is zeroed after
// removal and a second pass finds nothing to remove.
void HomeChallengesState::OnLeave() {
    Release(unbind_);
    if (view != nullptr) view->Hide();
    if (auto* bar = View::Get<Bar::ViewGlobalBars>()) {
        barListeners_.Release();
        bar->Hide();
    }
    countdown_.Release();
    seed_.Release();
    if (Core::Video::Controller* video = CoreMachine::Video(); video != nullptr && focusToken_ != 0)
        video->applicationFocusAction.Remove(focusToken_);
    focusToken_ = 0;
}

void HomeChallengesState::OnLeaderboard() {
    machine->ActivateBehaviour<HomeChallengesHighscoreState>();
}

void HomeChallengesState::OnBack() {
    machine->ActivateBehaviour<HomeMainState>();
}

void HomeChallengesState::OnCoins() {
    // The machine is parked before the page opens. The page's back action activates this state
    // again, which runs OnEnter and so refreshes the texts and the counters.
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowBuyCoins(Bar::BackAction::Activate<HomeChallengesState>(machine));
}

// --- playing -----------------------------------------------------------------------------------------------

void HomeChallengesState::OnPlay() {
    // The listeners go first, while the view and controllers are still at hand, then the machine
    // is emptied. The launch mode is set before the load so that it is already in place when the
    // daily scene starts.
    OnLeave();
    machine->Clear();
    CoreMachine::StateHelper()->launch = Core::StateHelper::Launch::CountdownStart;
    CoreMachine::LoadDaily();
    // Asks for an ad while the run is under way if none is ready. It is the placement OnPlayAd
    // uses, which gives the next attempt a better chance of finding one.
    Core::RewardedAd& ad = Core::Ads::rewardedAd;
    if (!engine::Application::isEditor() && !ad.CanShow(Core::Ads::placementEndOfRunForced)) ad.CacheAd();
}

void HomeChallengesState::OnPlayAd() {
    if (engine::Application::isEditor()) {
        OnPlay();
        return;
    }
    Core::RewardedAd& ad = Core::Ads::rewardedAd;
    // With no ad ready this press only requests one and the screen stays as it is; a later press
    // can show it.
    if (!ad.CanShow(Core::Ads::placementEndOfRunForced)) {
        ad.CacheAd();
        return;
    }
    machine->StartCoroutine(AdRoutine());
}

// Fades the sound out, shows the ad, brings the sound back and starts the run only on success. The
// faded volume lives in the coroutine's frame and so keeps its state across the yields.
engine::Routine HomeChallengesState::AdRoutine() {
    Game::FadedVolume volume;
    // Over 0.15 seconds the volume falls in a straight line: at 0.075 elapsed it is 0.5. The loop
    // ends once the time is reached, usually before writing 0, so the line after it sets silence
    // exactly.
    for (float elapsed = 0.0f; elapsed < kAdFadeSeconds; elapsed += TimeProvider::deltaTime) {
        volume.Set(1.0f - elapsed / kAdFadeSeconds);
        co_yield nullptr;
    }
    volume.Set(0.0f);
    Core::RewardedAd& ad = Core::Ads::rewardedAd;
    co_yield ad.Show(std::string(Core::Ads::placementEndOfRunForced));
    // Comes before the result is looked at, so the sound returns after a failed or abandoned ad
    // too. In those cases the player stays on this screen.
    volume.Restore();
    if (ad.result == Core::RewardedAd::Result::Success) OnPlay();
}

// --- the leaderboard list ----------------------------------------------------------------------------------

void HomeChallengesHighscoreState::OnEnter() {
    view = View::Get<ViewHighscore>();
    Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard();
    // Falls back to the challenges screen, since the list cannot be filled without both the view
    // and the controller.
    if (view == nullptr || leaderboard == nullptr) {
        machine->ActivateBehaviour<HomeChallengesState>();
        return;
    }
    view->Show();
    Release(unbind_);
    OnClick(unbind_, view->exit, [this] { OnBack(); });
    if (auto* bar = View::Get<Bar::ViewGlobalBars>()) {
        barListeners_.Release();
        barListeners_.Bind(bar->back.Get(), [this] { OnBack(); });
        bar->ShowBackButton(true);
        bar->Show();
    }
    // Both listeners are in place before scores are requested, so an answer that comes during the
    // request is not lost. The direct calls that follow show the current sign-in state and the
    // entries already held, without waiting for an event.
    dataToken_ = leaderboard->updatedLeaderboardDataAction.Add([this] { UpdateLeaderboard(); });
    statusToken_ = leaderboard->updatedLeaderboardStatusAction.Add([this](bool in) { SetLoggedIn(in); });
    SetLoggedIn(leaderboard->Authenticated());
    leaderboard->UpdateScores(true);
    UpdateLeaderboard();
}

void HomeChallengesHighscoreState::OnUpdate() {
    Write(view->timer, Core::Save::Controller::HighscoreTimeRemainString());
}

// Rows 0 to length - 1 show the listed entries, and the row at index length is kept for the
// player. With three entries, a player ranked 2 is already listed and the fourth row hides; ranked
// 7, the fourth row shows with 7; a rank below 1 hides it.
void HomeChallengesHighscoreState::UpdateLeaderboard() {
    Core::Leaderboard::LeaderboardData& data = CoreMachine::Leaderboard()->data();
    std::vector<Core::Leaderboard::LeaderboardEntry>& entries = data.LeaderboardEntries();
    const size_t length = entries.size();
    // Stops at the shorter of the two lists, as the rows were built from the configured length and
    // the entries may differ in number.
    for (size_t i = 0; i < view->visualEntries.size() && i < length; ++i) {
        Core::Leaderboard::HighscoreEntry* row = view->visualEntries[i];
        // An unused slot is one that is inactive or has no id. Its row is hidden rather than
        // filled, and the visible rows take their rank from their position, starting at 1.
        const bool active = entries[i].IsEntryActive && !entries[i].Id.empty();
        row->gameObject()->SetActive(active);
        if (active) row->Fill(entries[i], static_cast<int32_t>(i) + 1);
    }
    // The player's row exists only if the view has more rows than there are entries; without this
    // check the index would run past the end.
    if (view->visualEntries.size() > length) {
        Core::Leaderboard::HighscoreEntry* own = view->visualEntries[length];
        const Core::Leaderboard::LeaderboardEntry& user = data.UserEntry();
        // The player's own row, unless already listed or without a score today.
        const bool listed = user.Rank >= 1 && user.Rank <= static_cast<int32_t>(length);
        const bool shown = !data.areNoEntriesFound && !listed && user.Rank >= 1;
        own->gameObject()->SetActive(shown);
        if (shown) own->Fill(user, user.Rank);
    }
    Shown(view->noEntries, data.areNoEntriesFound);
}

void HomeChallengesHighscoreState::SetLoggedIn(bool isLoggedIn) {
    // The message is written only when signed out, as its text is hidden otherwise.
    if (!isLoggedIn)
        Write(view->loadingFailed,
              Localized::GetCopy("daily.highscore.signIn",
                                 "Please sign into Play Games Services in order to access leaderboards"));
    if (view->list != nullptr) view->list->gameObject()->SetActive(isLoggedIn);
    Shown(view->loadingFailed, !isLoggedIn);
    if (view->loader != nullptr) view->loader->SetActive(!isLoggedIn);
}

void HomeChallengesHighscoreState::OnBack() {
    Core::StateHelper::Controller* stateHelper = CoreMachine::StateHelper();
    // The origin is read before it is cleared. Clearing makes the return to statistics count once;
    // left set, a later visit from the challenges screen would go back to the wrong place.
    const bool fromStats = stateHelper->origin == Core::StateHelper::Origin::Stats;
    stateHelper->origin = Core::StateHelper::Origin::None;
    if (fromStats)
        machine->ActivateBehaviour<HomeStatsState>();
    else
        machine->ActivateBehaviour<HomeChallengesState>();
}

// --- statistics --------------------------------------------------------------------------------------------

void HomeStatsState::OnEnter() {
    view = View::Get<ViewStats>();
    Game::RewardController* reward = CoreMachine::Reward();
    Core::Save::Controller* save = CoreMachine::Save();
    if (view == nullptr || reward == nullptr || save == nullptr) {
        machine->ActivateBehaviour<HomeChallengesState>();
        return;
    }
    Write(view->totalEnergyVal, fmt::format("{0}", reward->LifetimeEnergy()));
    // The cast drops the fraction, so 1234.9 shows as 1234.
    Write(view->totalDistanceVal,
          fmt::format("{0}", static_cast<int64_t>(Core::CoreContext::distanceTraveled)));
    // The story levels played to a score, and the stars of those levels out of three each.
    int32_t levels = 0;
    int32_t scored = 0;
    int32_t stars = 0;
    // Without a level list both lines read 0/0. The total counts every slot of the list, while
    // empty slots and levels without a positive best score add nothing to the other two counts.
    if (const Game::LevelList* list = context->levelList) {
        levels = static_cast<int32_t>(list->levels.size());
        for (const Game::LevelDefinition* level : list->levels) {
            if (level == nullptr || level->data.bestScore <= 0) continue;
            ++scored;
            stars += reward->ExtractStars(*level);
        }
    }
    Write(view->definedLevelsVal, fmt::format("{0}/{1}", scored, levels));
    // Each level can give three stars: 40 levels with 30 stars earned read "30/120".
    Write(view->definedObjectivesVal, fmt::format("{0}/{1}", stars, levels * 3));
    Write(view->bestEverHighscore, fmt::format("{0}", save->AllTimeBestDailyScore()));
    Write(view->dailyHighscore, fmt::format("{0}", save->DailyScoreAccumulated()));
    Release(unbind_);
    OnClick(unbind_, view->leaderboard, [this] { OnLeaderboard(); });
    if (auto* bar = View::Get<Bar::ViewGlobalBars>()) {
        barListeners_.Release();
        bar->WriteCounters();
        barListeners_.Bind(bar->btnCoins.Get(), [this] { OnCoins(); });
        barListeners_.Bind(bar->back.Get(), [this] { OnBack(); });
        bar->ShowBackButton(true);
        bar->Show();
    }
    view->Show();
}

void HomeStatsState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBack();
}

void HomeStatsState::OnLeave() {
    Release(unbind_);
    barListeners_.Release();
    if (view != nullptr) view->Hide();
    if (auto* bar = View::Get<Bar::ViewGlobalBars>()) bar->Hide();
}

void HomeStatsState::OnLeaderboard() {
    // Tells the leaderboard's OnBack to return here instead of to the challenges screen, so it
    // must be set before the switch.
    CoreMachine::StateHelper()->origin = Core::StateHelper::Origin::Stats;
    machine->ActivateBehaviour<HomeChallengesHighscoreState>();
}

void HomeStatsState::OnBack() {
    machine->ActivateBehaviour<HomeChallengesState>();
}

void HomeStatsState::OnCoins() {
    // Parks the machine first, as the challenges screen does, but with a back action that leads to
    // statistics.
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowBuyCoins(Bar::BackAction::Activate<HomeStatsState>(machine));
}

void HomeChallengesHighscoreState::OnLeave() {
    if (view != nullptr) view->Hide();
    Release(unbind_);
    barListeners_.Release();
    // Both listeners capture this state, so they have to go when it is left, or later score
    // updates would still write to a hidden list.
    if (Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard()) {
        leaderboard->updatedLeaderboardDataAction.Remove(dataToken_);
        leaderboard->updatedLeaderboardStatusAction.Remove(statusToken_);
    }
    dataToken_ = statusToken_ = 0;
}

// --- views -------------------------------------------------------------------------------------------------

void ViewHighscore::Start() {
    if (list == nullptr || !entryTemplate) return;
    Core::Leaderboard::Controller* leaderboard =
        CoreMachine::instance() != nullptr ? CoreMachine::Leaderboard() : nullptr;
    // The core machine may not exist when the view starts, so it is checked before its leaderboard
    // is asked for; three entries are assumed then.
    const int32_t length = leaderboard != nullptr ? leaderboard->data().leaderboardLength : 3;
    // Goes from the last child to the first, so the remaining indices hold whether or not a
    // destroyed child leaves the list at once.
    for (int32_t i = list->childCount(); i-- > 0;) engine::Object::Destroy(list->GetChild(i)->gameObject());
    visualEntries.clear();
    // One row more than the leaderboard's length: UpdateLeaderboard uses the extra one for the
    // player's own rank. Rows start hidden and appear only once filled.
    for (int32_t i = 0; i < length + 1; ++i) {
        engine::GameObject* row = entryTemplate(list);
        if (row == nullptr) continue;
        row->SetActive(false);
        if (auto* entry = row->GetComponent<Core::Leaderboard::HighscoreEntry>())
            visualEntries.push_back(entry);
    }
}

}  // namespace Quorvin::Orvex::Home
