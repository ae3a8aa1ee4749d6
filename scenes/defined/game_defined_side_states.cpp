// Sections: binding helpers | pause | low performance | sharing | star tutorial | free Glimcoins | views
#include <algorithm>

#include <fmt/format.h>

#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/sound/sounds.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_shared_views.h"
#include "run/laser/global_laser.h"
#include "run/replay_recording.h"
#include "run/views/create_share_image.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_game_sharing.h"
#include "run/views/view_low_performance.h"
#include "run/views/widget_binders.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/defined/game_defined_views.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Game::Defined {

namespace {
using Core::CoreMachine;
using Core::StateHelper::Attribute;
using Core::StateHelper::Launch;
using Core::StateHelper::Origin;

using namespace ScreenBinding;
}  // namespace

// --- pause -------------------------------------------------------------------------------------------------

void GameDefinedPauseState::OnEnter() {
    settings = CoreMachine::Settings();
    battery = CoreMachine::Battery();
    view = View::Get<ViewGamePause>();
    Sounds::Play("MenuOpen");
    Core::StateHelper::Controller* stateHelper = CoreMachine::StateHelper();
    if (view != nullptr) {
        // The handler asks Widget() for the display when the event fires, so it draws on the view
        // current at that moment. OnLeave releases it.
        timeChecked_.Set(battery->timeCheckedAction,
                         [this] { DefinedScreen::UpdateBatteryElement(Widget()); });
        // Restart sets this flag on the same view, so it is cleared here; otherwise the menu would
        // open with its slow hide still requested.
        if (view->canvasAnim != nullptr) view->canvasAnim->SetBool("hideSlow", false);
        DefinedScreen::UpdateBatteryElement(Widget());
        if (view->batteryGrp != nullptr) view->batteryGrp->SetAlpha(1.0f);
        Bind();
        view->SetQuitText(view->levelSelectString);
        view->Show();
    }
    stateHelper->origin = Origin::None;
    // Paired with the OnPause(false) in OnLeave, which resumes the laser however the menu is left,
    // by resuming, restarting or opening a page.
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(true);
    // A pending restart is taken up after the menu is set up, because a closed gate or a
    // successful restart leaves this state and runs OnLeave on it. Clearing the attribute first
    // keeps the return from a page from restarting again.
    if (stateHelper->attribute == Attribute::Restarting) {
        stateHelper->attribute = Attribute::None;
        Restart();
    }
}

BatteryDisplay GameDefinedPauseState::Widget() const {
    // Without a view an empty display is returned, so callers can pass the result on without a
    // null test of their own.
    return view != nullptr ? view->battery : BatteryDisplay{};
}

void GameDefinedPauseState::Bind() {
    // Handlers from an earlier visit go first, so one tap does not run the same action twice.
    Release(unbind_);
    Core::Settings::Controller* s = settings;
    GameDefinedContext* c = context;
    auto resume = [this] { machine->ActivateBehaviour<GameDefinedState>(); };
    OnClick(unbind_, view->resume, resume);
    OnClick(unbind_, view->back, resume);
    OnClick(unbind_, view->restart, [this] {
        // Needed before Restart, since the gate lets a TapStart launch through without looking at
        // the charge.
        CoreMachine::StateHelper()->launch = Launch::CountdownStart;
        Restart();
    });
    OnClick(unbind_, view->quit, [this] {
        Replay::Stop();
        // The view pointer is copied to a local because Leave clears the machine that runs this
        // state; hiding the menu afterwards then doesn't depend on the state's own fields.
        ViewGamePause* v = view;
        DefinedScreen::Leave(*machine);
        if (v != nullptr) v->Hide();
        CoreMachine::LoadMap();
    });
    // Music back on: the stems carry on from where they were.
    BindPauseSettings(
        unbind_, *view, *s, *context->settings,
        [s, c](float value) {
            // The new value goes to the settings for all modes and to the running context. The
            // context's scale must be written before UpdateRenderTexture, which builds the texture
            // from it.
            s->SetRenderTextureScaleAllModes(value);
            c->renderTextureScale = value;
            c->UpdateRenderTexture();
        },
        [] { CoreMachine::Music()->PlayStem(-1, false, false, 0.0f); });
}

void GameDefinedPauseState::OnUpdate() {
    // Escape acts like the resume button, so OnLeave stores the settings on this path too.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) machine->ActivateBehaviour<GameDefinedState>();
}

void GameDefinedPauseState::OnLeave() {
    if (view != nullptr) {
        // The frame rate is applied when the menu closes, from the toggle's final position. A view
        // without the toggle gets 60.
        settings->SetTargetFrameRate(view->targetFPS30 != nullptr && view->targetFPS30->isOn() ? 30 : 60);
        if (view->sensitivitySlider != nullptr) {
            // Stored and saved once on leaving, with whatever value the slider ended on. This has
            // to happen while the view is still at hand.
            engine::Prefs::SetFloat(Core::Settings::Controller::InputSensitivityKey,
                                    view->sensitivitySlider->value());
            engine::Prefs::Save();
        }
    }
    Sounds::Play("MenuClose");
    Release(unbind_);
    timeChecked_.Release();
    if (view != nullptr) view->Hide();
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(false);
}

void GameDefinedPauseState::Restart() {
    // The recording is stopped after the gate, not before: if a page opens instead, the player can
    // still return and resume this run, and its replay goes on.
    if (!DefinedScreen::PassRestartGate(*machine, Bar::BackAction(machine, [this] { Return(); }))) return;
    Replay::Stop();
    DefinedScreen::PlayDecrease(Widget());
    if (view != nullptr && view->canvasAnim != nullptr) view->canvasAnim->SetBool("hideSlow", true);
    machine->ActivateBehaviour<GameDefinedResetState>();
}

void GameDefinedPauseState::Return() {
    // Goes through OnEnter again, which binds anew what OnLeave released when the page opened.
    machine->ActivateBehaviour<GameDefinedPauseState>();
}

// --- low performance ---------------------------------------------------------------------------------------

void GameDefinedLowPerformanceState::OnEnter() {
    settings = CoreMachine::Settings();
    view = View::Get<ViewLowPerformance>();
    Sounds::Play("MenuOpen");
    if (view == nullptr) return;
    Core::Settings::Controller* s = settings;
    GameDefinedContext* c = context;
    Release(unbind_);
    BindLowPerformance(
        unbind_, *view, *s,
        [s, c](float value) {
            s->SetRenderTextureScaleGameMode(value);
            // Read back from the settings instead of using value directly, so the context holds
            // the scale the controller reports for the game mode. The texture is rebuilt after
            // that.
            c->renderTextureScale = s->RenderTextureScaleGameMode();
            c->UpdateRenderTexture();
        },
        [this] { machine->ActivateBehaviour<GameDefinedState>(); });
    view->Show();
}

void GameDefinedLowPerformanceState::OnLeave() {
    Sounds::Play("MenuClose");
    // Released whether or not a view was found; without one, OnEnter returned before binding, so
    // there is nothing to undo.
    Release(unbind_);
    if (view != nullptr) view->Hide();
}

// --- sharing -----------------------------------------------------------------------------------------------

// The three picture buttons share the result picture; the replay button shares the run's clip.
void GameDefinedSharingState::OnEnter() {
    viewResult = View::Get<ViewGameDefinedResult>();
    view = View::Get<ViewGameSharing>();
    bar = View::Get<Bar::ViewGlobalBars>();
    if (view != nullptr) {
        view->Show();
        if (view->shareReplay != nullptr) {
            // The button is made visible here, while UpdateShareButton below and in OnUpdate
            // decides its state from the replay setting and the clip.
            view->shareReplay->gameObject()->SetActive(true);
            replayToken_ = view->shareReplay->onClick.Add([] { Replay::ShareReplay(); });
        }
        view->SetSharingGraphicsActive(CoreMachine::Settings()->Replay());
        Replay::UpdateShareButton(view->shareReplay, CoreMachine::Settings()->Replay());
        Release(pictureButtons_);
        // The share image comes from the result view, so a null is passed when that view does not
        // exist.
        BindSharePictureButtons(pictureButtons_, view->shareSquare, view->shareTall, view->shareWide,
                                *machine, viewResult != nullptr ? viewResult->shareImage : nullptr,
                                CreateShareImage::CaptureOrigin::Defined);
    }
    if (bar != nullptr) {
        bar->Show();
        bar->ShowBackButton(true);
        bar->ShowPilotName(false);
        barListeners_.Release();
        barListeners_.Bind(bar->back.Get(), [this] {
            // The result is shown again, not graded again: its first entry has already cleared the
            // outcome's pending flag.
            machine->ActivateBehaviour<GameDefinedResultState>();
            if (view != nullptr) view->SetQuickShow(true);
        });
    }
}

// The replay clip may still be written when the page opens: its button comes on once it is.
void GameDefinedSharingState::OnUpdate() {
    if (view != nullptr) Replay::UpdateShareButton(view->shareReplay, CoreMachine::Settings()->Replay());
}

void GameDefinedSharingState::OnLeave() {
    // Tells the next state where the player came from. The result screen sets it back to None at
    // the end of its own OnEnter.
    CoreMachine::StateHelper()->origin = Origin::Share;
    if (view != nullptr && view->shareReplay != nullptr && replayToken_ != 0)
        view->shareReplay->onClick.Remove(replayToken_);
    // Zeroed even when there was no button to remove it from, so a stale token can't be used on
    // the next visit.
    replayToken_ = 0;
    Release(pictureButtons_);
    if (view != nullptr) view->Hide();
    // The bar itself is not hidden here. On the way back to the result, ShowBars hides the back
    // button again and binds that screen's own handlers.
    barListeners_.Release();
}

// --- star tutorial -----------------------------------------------------------------------------------------

void GameDefinedStarTutorialState::OnEnter() {
    Sounds::Play("MenuOpen");
    view = View::Get<ViewGameDefinedStarTutorial>();
    if (view == nullptr) return;
    if (view->buttonOk != nullptr) okToken_ = view->buttonOk->onClick.Add([this] { OnOk(); });
    view->Show();
}

// Goes on to the next level without a battery charge: it happens once per installation.
void GameDefinedStarTutorialState::OnOk() {
    // The successor is read before Leave clears the machine. After the last level it is null, and
    // the player goes to the map instead.
    LevelDefinition* next = context->levelDefinition->nextLevel;
    DefinedScreen::Leave(*machine);
    if (next != nullptr) {
        // Must be set before LoadDefined, as the scene takes its level from the state helper on
        // start.
        CoreMachine::StateHelper()->levelToPlay = next;
        CoreMachine::LoadDefined();
    } else {
        CoreMachine::LoadMap();
    }
}

void GameDefinedStarTutorialState::OnLeave() {
    Sounds::Play("MenuClose");
    if (view == nullptr) return;
    if (view->buttonOk != nullptr && okToken_ != 0) view->buttonOk->onClick.Remove(okToken_);
    okToken_ = 0;
    view->Hide();
}

// --- free Glimcoins ----------------------------------------------------------------------------------------

void GameDefinedFreeGlimcoins::OnEnter() {
    CoreMachine::StateHelper()->launch = Launch::None;
    coinTimer = 0.0f;
    // The last state differs from the current one on purpose: the first OnUpdate sees a change and
    // draws slide 1, so OnEnter needs no drawing code of its own.
    glimcoinStateLast = FreeGlimcoinState::None;
    glimcoinState = FreeGlimcoinState::Slide1;
    view = View::Get<ViewGameDefinedFreeGlimcoins>();
    if (view == nullptr) return;
    view->Prepare();
    view->Show();
    // The click handlers just name the next slide. OnUpdate does the work when it sees the change,
    // so two taps on the power-up button before the next update still pay once.
    if (view->nextButton != nullptr)
        nextToken_ = view->nextButton->onClick.Add([this] { glimcoinState = FreeGlimcoinState::Slide2; });
    if (view->powerupButton != nullptr)
        powerupToken_ =
            view->powerupButton->onClick.Add([this] { glimcoinState = FreeGlimcoinState::Powerups; });
}

void GameDefinedFreeGlimcoins::OnUpdate() {
    const int32_t amount = CoreMachine::Reward()->FreeGlimcoinsAmount();
    // The new state is recorded before it is handled, so each change is processed for one update
    // and the payment below is not repeated on the following frames.
    if (glimcoinState != glimcoinStateLast) {
        glimcoinStateLast = glimcoinState;
        switch (glimcoinState) {
            case FreeGlimcoinState::Slide1:
                if (view != nullptr) {
                    // Prepare hides both slides and both buttons, and the lines after it turn on
                    // what this slide needs. Called last, it would blank the slide.
                    view->Prepare();
                    if (view->information1Object != nullptr) view->information1Object->SetActive(true);
                    if (view->nextButton != nullptr) view->nextButton->gameObject()->SetActive(true);
                }
                break;
            case FreeGlimcoinState::Slide2:
                if (view != nullptr) {
                    if (view->textParameterA != nullptr)
                        view->textParameterA->SetText(fmt::format("We've given you {0}", amount));
                    view->Prepare();
                    if (view->information2Object != nullptr) view->information2Object->SetActive(true);
                    if (view->powerupButton != nullptr) view->powerupButton->gameObject()->SetActive(true);
                }
                break;
            case FreeGlimcoinState::Powerups: {
                // Paid and marked paid together: an app closed on the earlier slides loses nothing.
                Core::Save::Controller* save = CoreMachine::Save();
                // The amount is added to the saved balance: 40 held and 100 given make 140.
                // Writing the amount alone would wipe what the player already had.
                save->SetGlimcoins(save->Glimcoins() + amount);
                save->SetAreFreeGlimcoinsAwarded(true);
                engine::Prefs::Flush();  // on disk before the coins are shown as paid
                // Starts the closing countdown. The block after the switch runs in this same
                // update, so the current frame already counts toward it.
                coinTimer = CoinShowingTime;
                if (auto* popUp = View::Get<Bar::ViewCoinsAcquired>()) popUp->Announce(amount);
                if (auto* bars = View::Get<Bar::ViewGlobalBars>()) {
                    // Runs after the balance has been changed, so the counters show the new total.
                    bars->WriteCounters();
                    bars->CoinsAdd();
                }
                if (view != nullptr) view->Prepare();
                break;
            }
            default:
                DefinedScreen::Leave(*machine);
                CoreMachine::LoadMap();
                // Returns without reaching the timer below, since the machine has just been
                // cleared and a load is under way.
                return;
        }
    }
    if (coinTimer > 0.0f) {
        // Unscaled time keeps the countdown running even if the game's time scale is zero. The
        // clamp makes the exact test below work: 0.02 left minus a frame of 0.05 becomes 0, not
        // -0.03. At 0 the outer condition fails, so the exit runs once.
        coinTimer = std::max(coinTimer - engine::Time::unscaledDeltaTime(), 0.0f);
        if (coinTimer == 0.0f) {
            if (auto* popUp = View::Get<Bar::ViewCoinsAcquired>()) popUp->Hide();
            // Left for the home scene to read, so it is set before the load begins.
            CoreMachine::StateHelper()->attribute = Attribute::Tutorial;
            DefinedScreen::Leave(*machine);
            CoreMachine::LoadHome();
        }
    }
}

void GameDefinedFreeGlimcoins::OnLeave() {
    if (view == nullptr) return;
    view->Hide();
    if (view->nextButton != nullptr && nextToken_ != 0) view->nextButton->onClick.Remove(nextToken_);
    if (view->powerupButton != nullptr && powerupToken_ != 0)
        view->powerupButton->onClick.Remove(powerupToken_);
    // Cleared so that a later visit starts with no tokens from this one.
    nextToken_ = powerupToken_ = 0;
}

// --- views -------------------------------------------------------------------------------------------------

void ViewGameDefinedResult::SetQuickShow(bool quick) {
    if (canvasAnim != nullptr) canvasAnim->SetBool("quickShow", quick);
}

void ViewGameDefinedResult::SetStars(int32_t stars) {
    // Star k + 1 and its glow light up together once the grade reaches it. With stars = 2 the
    // tests are 2 >= 1, 2 >= 2 and 2 >= 3, so the third pair is switched off, which also clears a
    // better grade from an earlier level.
    engine::Image* images[3][2] = {
        {starImage1, starImage1Glow}, {starImage2, starImage2Glow}, {starImage3, starImage3Glow}};
    for (int k = 0; k < 3; ++k)
        for (engine::Image* image : images[k])
            if (image != nullptr) image->SetEnabled(stars >= k + 1);
}

void ViewGameDefinedResult::SetBonusText(int32_t bonus) {
    for (engine::Text* text : {bonusGlimcoinsText, bonusGlimcoinsTextOverlay}) {
        if (text == nullptr) continue;
        // A negative bonus hides the label, which is what callers ask for with -1. Zero still
        // counts as a value and is shown as "0".
        text->gameObject()->SetActive(bonus >= 0);
        if (bonus >= 0) text->SetText(fmt::format("{0}", bonus));
    }
}

void ViewGameDefinedResultFailed::SetQuickShow(bool quick) {
    if (canvasAnim != nullptr) canvasAnim->SetBool("quickShow", quick);
}

void ViewGameDefinedFreeGlimcoins::Prepare() {
    // Leaves the view blank, without a slide or a button. OnUpdate then turns on the parts of the
    // current slide, and after the payment it leaves the view like this behind the popup.
    for (engine::Button* button : {nextButton, powerupButton})
        if (button != nullptr) button->gameObject()->SetActive(false);
    for (engine::GameObject* slide : {information1Object, information2Object})
        if (slide != nullptr) slide->SetActive(false);
}

void ViewGameDefinedFreeGlimcoins::SetQuickShow(bool quick) {
    if (canvasAnim != nullptr) canvasAnim->SetBool("quickShow", quick);
}

}  // namespace Quorvin::Orvex::Game::Defined
