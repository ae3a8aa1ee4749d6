// Sections: shared by the screens | victory entry and leave | grading and progress | victory routine and
// buttons | failure
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_shared_views.h"
#include "run/player/player_entity.h"
#include "run/replay_recording.h"
#include "run/views/run_frame_helpers.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/defined/game_defined_views.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Game::Defined {

namespace {
using Core::CoreMachine;
using Core::StateHelper::Attribute;
using Core::StateHelper::Launch;
using Core::StateHelper::Origin;
// Seconds between the tap on next level and the load. The result routine counts them down while
// the canvas plays its slow hide.
constexpr float kHideTime = 0.9f;
// How long the bonus popup stays up before the routine hides it and has the bar add the coins.
constexpr float kBonusPopupSeconds = 1.75f;

void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

// The bars as both result screens show them: counters written, back hidden, their buttons bound here.
void ShowBars(Bar::ViewGlobalBars* bar, Bar::TopBarListeners& listeners, const std::function<void()>& onQuit,
              const std::function<void()>& onProfile, const std::function<void()>& onCoins,
              const std::function<void()>& onUpgrades, const std::function<void()>& onSettings) {
    // The old listeners are released before the new ones are bound, so entering a screen again
    // does not leave two handlers on one bar button. With no bar view, nothing is bound and the
    // listeners stay as they are.
    if (bar == nullptr) return;
    bar->WriteCounters();
    bar->ShowBackButton(false);
    listeners.Release();
    listeners.Bind(bar->back.Get(), onQuit);
    listeners.Bind(bar->profile.Get(), onProfile);
    listeners.Bind(bar->btnCoins.Get(), onCoins);
    listeners.Bind(bar->upgrades.Get(), onUpgrades);
    listeners.Bind(bar->settings.Get(), onSettings);
    bar->Show();
}

void HideBars(Bar::ViewGlobalBars* bar, Bar::TopBarListeners& listeners) {
    listeners.Release();
    if (bar != nullptr) bar->Hide();
}

// Back to the menu song, unless it plays already.
void PlayMenuSong() {
    if (Core::Audio::Music::Controller* music = CoreMachine::Music()) music->PlayNormal(0, false);
}

// A missing button yields token 0, which UnbindButton reads as nothing bound. The screens can
// therefore keep plain token arrays and unbind them without tracking which buttons the view really
// has.
engine::EventToken BindButton(engine::Button* button, std::function<void()> onClick) {
    return button != nullptr ? button->onClick.Add(std::move(onClick)) : 0;
}

// Zeroing the token makes a second call harmless. HideSlow unbinds the result buttons early, and
// OnLeave then runs over the same tokens again.
void UnbindButton(engine::Button* button, engine::EventToken& token) {
    if (button != nullptr && token != 0) button->onClick.Remove(token);
    token = 0;
}
}  // namespace

// --- shared by the screens ---------------------------------------------------------------------------------

bool DefinedScreen::PassRestartGate(DefinedMachineBase& machine, const Bar::BackAction& back) {
    // Both costs are tested before either is taken. Were the battery paid first, a player who then
    // lacked the restart price would land on the tickets page with the charge already gone. A
    // false return means a page was opened and this screen has been left, so callers must stop
    // there.
    Core::Battery::Controller* battery = CoreMachine::Battery();
    RewardController* reward = CoreMachine::Reward();
    // A tap start passes the battery test whatever the charge is, which is why the restart buttons
    // set their launch mode before they call Restart.
    const bool tapStart = CoreMachine::StateHelper()->launch == Launch::TapStart;
    const bool powered =
        battery->IsOvercharged() || tapStart || battery->Charge() >= battery->data->startingPowerCost;
    // With a cost of 5, a charge of 4 opens the recharge page and a charge of 5 goes on to the
    // restart price, since the comparison includes equality.
    if (!powered) {
        OpenPage(machine, back,
                 [](Bar::BackAction b) { Bar::BarMachine::ShowBuyRecharge(std::move(b), false); });
        return false;
    }
    if (!reward->WouldAffordRestart()) {
        OpenPage(machine, back, [](Bar::BackAction b) { Bar::BarMachine::ShowTickets(std::move(b)); });
        return false;
    }
    // Both gates are open: now spend both.
    battery->IsPoweredEnoughToStart(true);
    reward->CanAffordRestart();
    return true;
}

void DefinedScreen::OpenPage(DefinedMachineBase& machine, const Bar::BackAction& back,
                             const std::function<void(Bar::BackAction)>& show) {
    // The bar state must be active before the page is asked for. If the page returns at once
    // through the back action, that action activates the screen again; in the opposite order this
    // line would then replace the screen just restored.
    machine.ActivateBehaviour<GameDefinedBarState>();
    // A page not built yet sends the screen straight back through `back`.
    show(back);
}

void DefinedScreen::Leave(DefinedMachineBase& machine) {
    // Callers follow this with a load of the map, the home scene or another level, so read
    // whatever is still needed from the state or its context before calling it.
    machine.Clear();
}

void DefinedScreen::UpdateBatteryElement(const BatteryDisplay& widget) {
    widget.Show(CoreMachine::Battery()->Reading());
}

// Called after the charge has been spent, so the last line redraws the widget with the reduced
// reading. An overcharged battery skips the animation, the sound and the redraw.
void DefinedScreen::PlayDecrease(const BatteryDisplay& widget) {
    if (CoreMachine::Battery()->IsOvercharged()) return;
    if (widget.batteryAnim != nullptr) widget.batteryAnim->SetTrigger("Decrease");
    Sounds::Play("BatteryDecrease");
    UpdateBatteryElement(widget);
}

bool DefinedScreen::FlyOn(GameDefinedContext& c) {
    // Advances the drone's flight after the run by one step. The result routines call it once a
    // frame and go on to their input loops when it returns false.
    return FlyOnStep(c.speedEaseOutTime, *c.settings, *c.player);
}

// --- victory entry and leave -------------------------------------------------------------------------------

void GameDefinedResultState::OnEnter() {
    GameDefinedContext& c = *context;
    // Only the entry that follows the run grades, pays, counts and saves; a return from a page shows again.
    const bool afterRun = c.outcome.pending;
    // The flag is used up here. Pages and the sharing screen come back through this same OnEnter,
    // and a flag left set would grade the run, count it and try the bonus again.
    c.outcome.pending = false;

    PlayMenuSong();
    // These are set back on every entry, because a return from a page reuses the same state
    // object, and a next-level countdown must not carry over from an earlier visit.
    hideTime = kHideTime;
    hideSlow = false;
    nextLevel = false;
    view = View::Get<ViewGameDefinedResult>();
    bar = View::Get<Bar::ViewGlobalBars>();
    battery = CoreMachine::Battery();
    stateHelper = CoreMachine::StateHelper();
    if (view != nullptr) view->SetQuickShow(false);

    if (afterRun) {
        // Grade needs view, stateHelper and the context's run values, so it comes after the
        // lookups above. It also has to precede the label writes below, which show its results.
        Grade();
    } else if (view != nullptr) {
        // A negative value hides the bonus labels. On a return the bonus has had its moment, so it
        // is not offered a second time.
        view->SetBonusText(-1);
    }

    if (view != nullptr) {
        // The stars and levelScore are members that Grade fills, so a return from a page shows the
        // same result without computing it again.
        view->SetStars(stars);
        DefinedScreen::UpdateBatteryElement(view->battery);
    }
    timeChecked_.Set(battery->timeCheckedAction, [this] {
        if (view != nullptr) DefinedScreen::UpdateBatteryElement(view->battery);
    });
    if (view != nullptr) {
        SetText(view->score, fmt::format("{0}", levelScore));
        // Read after Grade has stored the new best. A run of 900 points over an old best of 700
        // therefore shows 900 in both labels.
        SetText(view->highScore, fmt::format("{0}", c.levelDefinition->data.bestScore));
        SetText(view->levelName, c.levelDefinition->fancyName);
    }
    Bind();
    if (view != nullptr) view->Show();
    ShowBars(
        bar, barListeners_, [this] { OnQuit(); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowProfile(std::move(b), false); }); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowBuyCoins(std::move(b)); }); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowUpgrades(std::move(b)); }); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowSettings(std::move(b)); }); });

    // The run's replay is over (before a hand-over restarts the level and with it a new recording).
    Replay::Stop();
    stateHelper->origin = Origin::None;
    // Hand-overs come last, once the view, buttons and bars are set up: both paths can leave this
    // state at once, and OnLeave then undoes that setup. The attribute is cleared before acting,
    // so if the battery check opens a page, coming back from it does not start the same request
    // again.
    if (stateHelper->attribute == Attribute::NextLevel) {
        stateHelper->attribute = Attribute::None;
        OnNextLevel();
    } else if (stateHelper->attribute == Attribute::Restarting) {
        stateHelper->attribute = Attribute::None;
        Restart();
    }
}

void GameDefinedResultState::OnLeave() {
    // Unbinding needs the view pointer and the tokens, both of which are still in place here.
    // Tokens that HideSlow has already removed are zero and get skipped.
    Unbind();
    HideBars(bar, barListeners_);
    if (view != nullptr) view->Hide();
    if (stateHelper != nullptr && stateHelper->origin == Origin::Share) stateHelper->origin = Origin::None;
    timeChecked_.Release();
    // UpdateLevelData has read this flag by now. Clearing it keeps a later run from inheriting the
    // completion of this one.
    context->completed = false;
}

void GameDefinedResultState::Bind() {
    if (view == nullptr) return;
    Unbind();
    // The next button has one of three targets. Free Glimcoins come first, then the star tutorial,
    // then the next level itself; if both flags are set, the tutorial waits for a later result.
    // The flags come from Grade, so Bind has to run after it.
    std::function<void()> onNext = [this] { OnNextLevel(); };
    if (isFreeGlimcoins)
        onNext = [this] { machine->ActivateBehaviour<GameDefinedFreeGlimcoins>(); };
    else if (showStarTutorial)
        onNext = [this] {
            // Marked as shown before the tutorial opens, so the next Grade no longer asks for it
            // even if the player does not press its button.
            CoreMachine::Save()->SetStarTutorialWasShown(true);
            machine->ActivateBehaviour<GameDefinedStarTutorialState>();
        };
    buttonTokens_[0] = BindButton(view->nextLevel, std::move(onNext));
    buttonTokens_[1] = BindButton(view->restart, [this] {
        // Set before Restart, because the gate reads the launch mode: a leftover TapStart would
        // let this restart past the battery test.
        stateHelper->launch = Launch::CountdownStart;
        Restart();
    });
    buttonTokens_[2] =
        BindButton(view->share, [this] { machine->ActivateBehaviour<GameDefinedSharingState>(); });
    buttonTokens_[3] = BindButton(view->levelSelect, [this] { OnQuit(); });
    buttonTokens_[4] = BindButton(view->skip, [this] { view->SetQuickShow(true); });
}

void GameDefinedResultState::Unbind() {
    if (view == nullptr) return;
    // The order must match the token indexes that Bind assigns. Swapping two entries would remove
    // a token from a button that did not issue it.
    engine::Button* buttons[] = {view->nextLevel, view->restart, view->share, view->levelSelect, view->skip};
    for (int i = 0; i < 5; ++i) UnbindButton(buttons[i], buttonTokens_[i]);
}

// --- grading and progress ----------------------------------------------------------------------------------

void GameDefinedResultState::Grade() {
    GameDefinedContext& c = *context;
    LevelDefinition& level = *c.levelDefinition;
    RewardController* reward = CoreMachine::Reward();
    float score = 0.0f;
    // ExtractStars returns the grade and writes the score through its last argument. It is given
    // the level's full size as the distance, since a won run has covered the whole course.
    stars = reward->ExtractStars(c, level.size, static_cast<float>(c.run.energyPickedUp),
                                 static_cast<float>(c.run.damageCount), score);
    if (stars > 0) stateHelper->SetLastKnownStargrade(stars);
    levelScore = static_cast<int32_t>(score);

    Core::Save::Controller* save = CoreMachine::Save();
    // A victory ends the series of defeats that the failure screen counts toward its help offer.
    save->SetDefinedFailStreak(0);
    // Decided before UpdateLevelData, which can mark the bonus as awarded. Afterwards the level's
    // bonus state may have changed and no longer describe what this run earned.
    if (view != nullptr)
        view->SetBonusText(level.IsBonusAvailable() && stars == 3 ? level.glimcoinBonus : -1);
    UpdateLevelData(score, level.size, stars);

    isFreeGlimcoins = reward->ShouldFreeGlimcoinsBeAwarded();
    showStarTutorial = !save->StarTutorialWasShown();
}

void GameDefinedResultState::UpdateLevelData(float score, float levelDistance, int32_t grade) {
    GameDefinedContext& c = *context;
    LevelDefinition& level = *c.levelDefinition;
    Core::StateHelper::LevelResult& result = stateHelper->LevelResult();
    result.score = static_cast<int32_t>(score);
    int32_t number = 0;
    const std::string& name = level.fancyName;
    // The name counts as a number only if the parse consumes it to its end. "12" gives 12, while
    // "12b" stops early and an empty name fails outright; both are logged, and result.level keeps
    // its earlier value.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && end == name.data() + name.size())
        result.level = number;
    else
        engine::Debug::Log(fmt::format("Could not parse fancy name ({0}).\n", name));

    LevelData& data = level.data;
    // The achievements are sticky: this code sets them and does not clear them, so a worse run
    // later leaves them standing.
    if (c.run.noDamage) data.noDamage = true;
    if (c.completed) data.state = LevelState::Completed;
    // The completed state is set just above, so a first victory with three stars can already earn
    // the bonus. The awarded mark takes the result of the award call: if that returns false, a
    // later three-star run may try again.
    if (grade == 3 && !data.isGlimcoinBonusAwarded && data.state == LevelState::Completed) {
        isBonusReward = CoreMachine::Reward()->AwardGlimcoinBonus(level);
        data.isGlimcoinBonusAwarded = isBonusReward;
    }
    if (c.run.energyPickedUp == level.pickups) data.allPickups = true;
    data.bestEnergy = std::max(data.bestEnergy, c.run.energyPickedUp);
    // The caller passes the level's size here, so a victory raises the best distance to the full
    // length, above whatever failed attempts had reached.
    data.bestDistance = std::max(data.bestDistance, levelDistance);
    data.bestScore = std::max(data.bestScore, static_cast<int32_t>(score));
    level.Save();
}

// --- victory routine and buttons ---------------------------------------------------------------------------

engine::Routine GameDefinedResultState::Enumerator() {
    while (DefinedScreen::FlyOn(*context)) co_yield nullptr;
    // Cleared before the wait, so the popup is not announced again by a later pass through this
    // routine, even if the screen is left while it is showing.
    if (isBonusReward) {
        isBonusReward = false;
        Bar::ViewCoinsAcquired* popUp = View::Get<Bar::ViewCoinsAcquired>();
        if (popUp != nullptr) popUp->Announce(context->levelDefinition->glimcoinBonus);
        co_yield engine::WaitForSeconds{kBonusPopupSeconds};
        if (popUp != nullptr) popUp->Hide();
        if (bar != nullptr) bar->CoinsAdd();
    }
    while (true) {
        // Reached after the fly-on and the popup, so neither Escape nor the countdown acts before
        // then. Once nextLevel is set, Escape is no longer read and the load can't be cancelled.
        if (!nextLevel) {
            if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
                OnQuit();
                co_return;
            }
        } else {
            // The time is tested after the subtraction. With frames of 0.25 seconds, 0.9 goes to
            // 0.65, 0.4, 0.15 and then below zero, so the load happens on the fourth frame.
            hideTime -= TimeProvider::deltaTime;
            if (hideTime <= 0.0f) {
                LoadNextLevel();
                co_return;
            }
        }
        co_yield nullptr;
    }
}

void GameDefinedResultState::OnNextLevel() {
    // The last level has no successor, so the button leads to the map, and this is tested before
    // the battery is charged.
    if (context->levelDefinition->nextLevel == nullptr) {
        OnQuit();
        return;
    }
    // The passed true makes this call spend the charge as well as test it. LoadNextLevel therefore
    // takes nothing more, and the level change itself is left to the routine, which waits for the
    // hide animation.
    if (battery->IsPoweredEnoughToStart(true)) {
        stateHelper->launch = Launch::CountdownStart;
        nextLevel = true;
        if (view != nullptr) DefinedScreen::PlayDecrease(view->battery);
        HideSlow();
        return;
    }
    DefinedScreen::OpenPage(*machine, Bar::BackAction(machine, [this] { Return(); }),
                            [](Bar::BackAction b) { Bar::BarMachine::ShowBuyRecharge(std::move(b), true); });
}

void GameDefinedResultState::LoadNextLevel() {
    engine::Debug::Log("Load next level");
    // The level must be handed over before LoadDefined, because the new scene's machine reads
    // levelToPlay when it starts.
    stateHelper->levelToPlay = context->levelDefinition->nextLevel;
    DefinedScreen::Leave(*machine);
    CoreMachine::LoadDefined();
}

void GameDefinedResultState::Restart() {
    // A closed gate has already opened a page, and going on would start a run that was not paid
    // for. The back action leads to Return, which shows the result again without repeating the
    // restart.
    if (!DefinedScreen::PassRestartGate(*machine, Bar::BackAction(machine, [this] { Return(); }))) return;
    if (view != nullptr) DefinedScreen::PlayDecrease(view->battery);
    HideSlow();
    machine->ActivateBehaviour<GameDefinedResetState>();
}

void GameDefinedResultState::Return() {
    machine->ActivateBehaviour<GameDefinedResultState>();
    // OnEnter turns quick show off, so it is turned on after the activation, not before.
    if (view != nullptr) view->SetQuickShow(true);
}

void GameDefinedResultState::OnQuit() {
    DefinedScreen::Leave(*machine);
    CoreMachine::LoadMap();
}

void GameDefinedResultState::OpenPage(const std::function<void(Bar::BackAction)>& show) {
    DefinedScreen::OpenPage(*machine, Bar::BackAction(machine, [this] { Return(); }), show);
}

void GameDefinedResultState::HideSlow() {
    hideSlow = true;
    if (view != nullptr && view->canvasAnim != nullptr) view->canvasAnim->SetBool("hideSlow", true);
    // The buttons go dead as soon as the hide begins. A second tap during the countdown could
    // otherwise pay the battery cost twice.
    Unbind();
}

// --- failure -----------------------------------------------------------------------------------------------

void GameDefinedResultStateFailed::OnEnter() {
    GameDefinedContext& c = *context;
    const bool afterRun = c.outcome.pending;
    c.outcome.pending = false;
    PlayMenuSong();
    // Also on a return from a page: only the counting and the saving belong to the run's end.
    Sounds::Play("Failing");
    hideSlow = false;
    view = View::Get<ViewGameDefinedResultFailed>();
    stateHelper = CoreMachine::StateHelper();
    battery = CoreMachine::Battery();

    Core::Save::Controller* save = CoreMachine::Save();
    // Counted before the help test below, so the current defeat is included. With a limit of 3 and
    // a streak of 2, this defeat makes it 3 and the help appears now.
    if (afterRun) save->SetDefinedFailStreak(save->DefinedFailStreak() + 1);
    SetHelp(save->DefinedFailStreak() >= c.settings->helpTextFailAmount);

    if (view != nullptr) DefinedScreen::UpdateBatteryElement(view->battery);
    timeChecked_.Set(battery->timeCheckedAction, [this] {
        if (view != nullptr) DefinedScreen::UpdateBatteryElement(view->battery);
    });
    if (afterRun) {
        // Kept in members because the drone flies on after the defeat. A return from a page shows
        // these stored values instead of a distance that has grown since. The shown score stops at
        // 0, although SaveProgress can return a negative one.
        shownDistance_ = c.outcome.distance;
        shownScore_ = std::max(0, static_cast<int32_t>(SaveProgress(c.outcome.distance)));
    }

    if (view != nullptr) {
        SetText(view->levelName, c.levelDefinition->fancyName);
        // Rounded down, so 249.8 reads as 249 and the label does not claim a unit that was not
        // completed.
        SetText(view->distance, fmt::format("{0}", static_cast<int32_t>(std::floor(shownDistance_))));
        SetText(view->score, fmt::format("{0}", shownScore_));
        buttonTokens_[0] = BindButton(view->restart, [this] {
            stateHelper->launch = Launch::CountdownStart;
            Restart();
        });
        buttonTokens_[1] = BindButton(view->levelSelect, [this] { OnQuit(); });
        view->Show();
    }
    ShowBars(
        View::Get<Bar::ViewGlobalBars>(), barListeners_, [this] { OnQuit(); },
        [this] {
            OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowProfile(std::move(b), false); }, true);
        },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowBuyCoins(std::move(b)); }, false); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowUpgrades(std::move(b)); }, true); },
        [this] { OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowSettings(std::move(b)); }, true); });

    Replay::Stop();
    stateHelper->origin = Origin::None;
    // Runs last for the same reason as on the victory screen: Restart may leave this state at
    // once, and OnLeave has to find everything bound that it releases.
    if (stateHelper->attribute == Attribute::Restarting) {
        stateHelper->attribute = Attribute::None;
        Restart();
    }
}

void GameDefinedResultStateFailed::OnLeave() {
    if (view != nullptr) {
        UnbindButton(view->restart, buttonTokens_[0]);
        UnbindButton(view->levelSelect, buttonTokens_[1]);
        view->Hide();
    }
    HideBars(View::Get<Bar::ViewGlobalBars>(), barListeners_);
    timeChecked_.Release();
    // Also removes the help button's handler, which lives in the third token and is not touched by
    // the lines above.
    SetHelp(false);
}

void GameDefinedResultStateFailed::SetHelp(bool offered) {
    if (view == nullptr) return;
    if (view->helpButton != nullptr) {
        // Unbound first in either case: OnEnter may offer the help again, and one tap must not
        // open the upgrades page twice.
        UnbindButton(view->helpButton, buttonTokens_[2]);
        view->helpButton->gameObject()->SetActive(offered);
        if (offered) {
            view->helpButton->SetInteractable(true);
            buttonTokens_[2] = BindButton(view->helpButton, [this] {
                OpenPage([](Bar::BackAction b) { Bar::BarMachine::ShowUpgrades(std::move(b)); }, true);
            });
        }
    }
    if (view->helpText != nullptr) view->helpText->gameObject()->SetActive(offered);
}

// The defeat's values, once: the fly-on moves the drone on, so a later entry would save a longer run.
float GameDefinedResultStateFailed::SaveProgress(float distance) {
    GameDefinedContext& c = *context;
    LevelDefinition& level = *c.levelDefinition;
    LevelData& data = level.data;
    if (c.run.noDamage) data.noDamage = true;
    if (c.run.energyPickedUp == level.pickups) data.allPickups = true;
    data.bestEnergy = std::max(data.bestEnergy, c.run.energyPickedUp);
    const RewardController* reward = CoreMachine::Reward();
    // For example, distance 100 at 1, 20 energy at 2 and 3 hits at 10 give 100 + 40 - 30 = 110.
    // Many hits on a short run can push the result below zero, and it is returned that way.
    const float score = distance * reward->DistanceMultiplier() +
                        static_cast<float>(c.run.energyPickedUp) * reward->PickupMultiplier() -
                        static_cast<float>(c.run.damageCount) * reward->DamageMultiplier();
    // A negative score can't replace a best of 0. The fraction is dropped on storing, so 110.9 is
    // kept as 110.
    if (score > static_cast<float>(data.bestScore)) data.bestScore = static_cast<int32_t>(score);
    data.bestDistance = std::max(data.bestDistance, distance);
    level.Save();
    return score;
}

engine::Routine GameDefinedResultStateFailed::Enumerator() {
    while (DefinedScreen::FlyOn(*context)) co_yield nullptr;
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            OnQuit();
            co_return;
        }
        co_yield nullptr;
    }
}

void GameDefinedResultStateFailed::Restart() {
    // As on the victory screen, the gate either pays for both costs or opens a page, and in the
    // second case nothing below may run.
    if (!DefinedScreen::PassRestartGate(*machine, Bar::BackAction(machine, [this] { Return(); }))) return;
    if (view != nullptr) DefinedScreen::PlayDecrease(view->battery);
    hideSlow = true;
    if (view != nullptr && view->canvasAnim != nullptr) view->canvasAnim->SetBool("hideSlow", true);
    machine->ActivateBehaviour<GameDefinedResetState>();
}

void GameDefinedResultStateFailed::Return() {
    machine->ActivateBehaviour<GameDefinedResultStateFailed>();
}

void GameDefinedResultStateFailed::OnQuit() {
    DefinedScreen::Leave(*machine);
    CoreMachine::LoadMap();
}

void GameDefinedResultStateFailed::OpenPage(const std::function<void(Bar::BackAction)>& show,
                                            bool quickShow) {
    // Set before the state changes, so the failure view already has its quick-show flag when the
    // player comes back.
    if (quickShow && view != nullptr) view->SetQuickShow(true);
    DefinedScreen::OpenPage(*machine, Bar::BackAction(machine, [this] { Return(); }), show);
}

}  // namespace Quorvin::Orvex::Game::Defined
