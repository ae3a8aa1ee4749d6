// Sections: lesson overlays · quit pop-up · result · pause
#include <algorithm>

#include "data/run/game_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "run/player/player_entity.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_pause.h"
#include "scenes/tutorial/game_tutorial_states.h"
#include "scenes/tutorial/tutorial_views.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Game::Tutorial {

void ViewGameTutorialResult::SetQuickShow(bool quick) {
    if (resultAnimator != nullptr) resultAnimator->SetBool("quickShow", quick);
}

// --- lesson overlays ---------------------------------------------------------------------------------

void GameTutorialOverlayState::OnEnter() {
    // Shared by the lesson overlays: each derived state supplies its view, voice line, step and
    // follow-up state, while the opening and closing stay here.
    view = FindView();
    if (view == nullptr) return;
    view->ok->onClick.Add([this] { Resume(); });
    view->Show();
    // An empty name means the lesson has no voice line.
    if (!Voice().empty()) Sounds::PlayVoice(Voice());
}

void GameTutorialOverlayState::OnLeave() {
    if (view == nullptr) return;
    // The same view is found again when the lesson reopens, so a listener left here would make one
    // press resume twice.
    view->ok->onClick.RemoveAllListeners();
    view->Hide();
}

void GameTutorialOverlayState::Resume() {
    // The step is stored before the next state is activated, because GameTutorialState::OnEnter
    // reads it to decide on movement, health and the event to report. It changes only when the
    // lesson is confirmed, not when it opens.
    context->SetTutorialState(Step());
    Next();
}

ViewTutorialOverlay* GameTutorialTutorialSteeringState::FindView() const {
    return View::Get<ViewTutorialSteering>();
}
ViewTutorialOverlay* GameTutorialTutorialObstacle1State::FindView() const {
    return View::Get<ViewTutorialObstacles1>();
}
ViewTutorialOverlay* GameTutorialTutorialObstacle2State::FindView() const {
    return View::Get<ViewTutorialObstacles2>();
}
ViewTutorialOverlay* GameTutorialTutorialDrainState::FindView() const {
    return View::Get<ViewTutorialDrain>();
}
ViewTutorialOverlay* GameTutorialTutorialDrain2State::FindView() const {
    return View::Get<ViewTutorialDrain2>();
}

void GameTutorialTutorialSteeringState::Next() {
    machine->ActivateBehaviour<GameTutorialState>();
}
void GameTutorialTutorialObstacle1State::Next() {
    machine->ActivateBehaviour<GameTutorialState>();
}
void GameTutorialTutorialObstacle2State::Next() {
    machine->ActivateBehaviour<GameTutorialState>();
}
// The drain lesson has two pages: the run never resumes between them.
void GameTutorialTutorialDrainState::Next() {
    machine->ActivateBehaviour<GameTutorialTutorialDrain2State>();
}
void GameTutorialTutorialDrain2State::Next() {
    // The second page leads back to play, where OnEnter runs with the step that Resume has just
    // stored.
    machine->ActivateBehaviour<GameTutorialState>();
}

// --- quit pop-up ---------------------------------------------------------------------------------------

void GameTutorialQuitState::OnEnter() {
    // The sound comes before the view check, so it plays even when the view is not found; OnLeave
    // does the same with the closing sound.
    Sounds::Play("MenuOpen");
    view = View::Get<ViewPopupQuit>();
    if (view == nullptr) return;
    view->ok->onClick.Add([this] { Quit(); });
    view->back->onClick.Add([this] { Resume(); });
    view->Show();
}

void GameTutorialQuitState::OnLeave() {
    Sounds::Play("MenuClose");
    if (view == nullptr) return;
    view->ok->onClick.RemoveAllListeners();
    view->back->onClick.RemoveAllListeners();
    view->Hide();
}

void GameTutorialQuitState::Resume() {
    // Play continues where it stopped, since entering that state does not empty the course.
    machine->ActivateBehaviour<GameTutorialState>();
}

void GameTutorialQuitState::Quit() {
    if (view != nullptr) view->Hide();
    // Called by hand because this way out activates no other state of this machine: it plays the
    // closing sound and takes the listeners off before the home screen loads.
    OnLeave();
    // Leaving the core's tutorial state marks the tutorial played.
    Core::CoreMachine::LoadHome();
}

// --- result --------------------------------------------------------------------------------------------

void GameTutorialResultState::OnEnter() {
    result = View::Get<ViewGameTutorialResult>();
    if (result != nullptr) {
        result->ok->onClick.Add([this] { Quit(); });
        result->Show();
    }
    // Outside the check, so the voice line plays even without a result view.
    Sounds::PlayVoice("Voice_TutorialCompleted");
}

void GameTutorialResultState::OnLeave() {
    if (result == nullptr) return;
    result->ok->onClick.RemoveAllListeners();
    result->Hide();
}

// The drone flies on past the last pieces while it slows to a stop; the course no longer streams.
engine::Routine GameTutorialResultState::Enumerator() {
    while (FlyOnStep(context->speedEaseOutTime, *context->settings, *context->player)) co_yield nullptr;
    // Reached once FlyOnStep returns false, so the quick display is switched on when the drone's
    // fly-out is over, not on entry.
    if (result != nullptr) result->SetQuickShow(true);
}

void GameTutorialResultState::Quit() {
    // No other state of this machine follows, so the button's listener is removed here before the
    // home screen loads.
    OnLeave();
    Core::CoreMachine::LoadHome();
}

// --- pause ---------------------------------------------------------------------------------------------

namespace {

// On clears the value set on the mixer instead of writing a volume, so no earlier level has to be
// remembered; off writes MutedVolume. Without a core or mixer nothing happens, though the callers
// have stored the setting by then.
void SetMixerVolume(std::string_view parameter, bool on) {
    Core::CoreMachine* core = Core::CoreMachine::instance();
    if (core == nullptr || !core->mixer) return;
    if (on)
        core->mixer->ClearFloat(parameter);
    else
        core->mixer->SetFloat(parameter, Core::Settings::Controller::MutedVolume);
}

}  // namespace

void GameTutorialPauseState::OnEnter() {
    Sounds::Play("MenuOpen");
    settings = Core::CoreMachine::Settings();
    view = View::Get<ViewGamePause>();
    if (view == nullptr) return;
    // A shorthand for this function only: the listeners below capture just this state and reach
    // the view through the member.
    ViewGamePause& v = *view;
    // As in the performance prompt, the toggles are filled silently before the listeners go on, so
    // opening the screen changes no setting.
    v.targetFPS30->SetIsOnWithoutNotify(settings->TargetFrameRate() == 30);
    v.targetFPS60->SetIsOnWithoutNotify(settings->TargetFrameRate() == 60);
    v.dynamicResolution->SetIsOnWithoutNotify(settings->DynamicResolution());
    v.music->SetIsOnWithoutNotify(settings->Music());
    v.sfx->SetIsOnWithoutNotify(settings->SFX());
    v.voice->SetIsOnWithoutNotify(settings->Voice());
    v.bloom->SetIsOnWithoutNotify(settings->Bloom());
    v.replay->SetIsOnWithoutNotify(settings->Replay());
    v.glitch->SetIsOnWithoutNotify(settings->Glitch());
    v.SetDynamicResolution(settings->DynamicResolution());

    v.dynamicResolution->onValueChanged.Add([this](bool on) {
        settings->SetDynamicResolution(on);
        view->SetDynamicResolution(on);
    });
    v.music->onValueChanged.Add([this](bool on) {
        settings->SetMusic(on);
        // Music is started and stopped through its controller, while effects and voice are muted
        // on the mixer. Without a controller only the setting changes.
        if (Core::Audio::Music::Controller* music = Core::CoreMachine::Music()) {
            if (on)
                music->PlayStem(-1, true, false, 0.0f);
            else
                music->StopAll();
        }
    });
    v.sfx->onValueChanged.Add([this](bool on) {
        settings->SetSFX(on);
        SetMixerVolume(Core::Settings::Controller::SfxVolumeParameter, on);
    });
    v.voice->onValueChanged.Add([this](bool on) {
        settings->SetVoice(on);
        SetMixerVolume(Core::Settings::Controller::VoiceVolumeParameter, on);
    });
    v.bloom->onValueChanged.Add([this](bool on) { settings->SetBloom(on); });
    v.replay->onValueChanged.Add([this](bool on) { settings->SetReplay(on); });
    v.glitch->onValueChanged.Add([this](bool on) { settings->SetGlitch(on); });

    // The quit button carries the level-select text because here it leads to the map, unlike the
    // quit pop-up, which goes home.
    v.SetQuitText(v.levelSelectString);
    v.resume->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialState>(); });
    v.back->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialState>(); });
    // Goes through the reset state, which empties the course and restores health before play
    // begins again.
    v.restart->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialResetState>(); });
    v.quit->onClick.Add([this] {
        view->Hide();
        // Calling OnLeave by hand matters here beyond the listeners: it also stores the frame rate
        // and the sensitivity, which would otherwise be lost on the way to the map.
        OnLeave();
        Core::CoreMachine::LoadMap();
    });

    const GameSettings& gameSettings = *context->settings;
    v.sensitivitySlider->SetMinValue(gameSettings.sensitivityMin);
    v.sensitivitySlider->SetMaxValue(gameSettings.sensitivityMax);
    // Uses the same default and clamping as the play state, so the slider shows the sensitivity
    // that is in force: nothing saved shows 1 if the limits allow it.
    v.sensitivitySlider->SetValueWithoutNotify(
        std::clamp(engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f),
                   gameSettings.sensitivityMin, gameSettings.sensitivityMax));
    v.renderTextureScaleSlider->SetMinValue(settings->MinRenderTextureScale());
    v.renderTextureScaleSlider->SetMaxValue(settings->MaxRenderTextureScale());
    v.renderTextureScaleSlider->SetValueWithoutNotify(settings->RenderTextureScaleGameMode());
    // The token is kept so that OnLeave can take off this one listener; the buttons are cleared
    // completely instead.
    renderScaleToken_ = v.renderTextureScaleSlider->onValueChanged.Add([this](float value) {
        settings->SetRenderTextureScaleGameMode(value);
        context->renderTextureScale = settings->RenderTextureScaleGameMode();
        context->UpdateRenderTexture();
    });
    v.Show();
}

void GameTutorialPauseState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) machine->ActivateBehaviour<GameTutorialState>();
}

void GameTutorialPauseState::Return() {
    machine->ActivateBehaviour<GameTutorialPauseState>();
}

void GameTutorialPauseState::OnLeave() {
    if (view == nullptr) return;
    ViewGamePause& v = *view;
    // The frame rate toggles have no listeners on this screen, so the choice is applied once on
    // leaving: 30 if that toggle is on, otherwise 60.
    settings->SetTargetFrameRate(v.targetFPS30->isOn() ? 30 : 60);
    Sounds::Play("MenuClose");
    // The slider has no listener either. Its value goes into the preferences here, and the play
    // state takes it from there in OnEnter.
    engine::Prefs::SetFloat(Core::Settings::Controller::InputSensitivityKey, v.sensitivitySlider->value());
    engine::Prefs::Save();
    v.renderTextureScaleSlider->onValueChanged.Remove(renderScaleToken_);
    v.resume->onClick.RemoveAllListeners();
    v.restart->onClick.RemoveAllListeners();
    v.quit->onClick.RemoveAllListeners();
    for (engine::Toggle* toggle : {v.music, v.sfx, v.voice, v.bloom, v.replay, v.glitch})
        toggle->onValueChanged.RemoveAllListeners();
    v.Hide();
}

}  // namespace Quorvin::Orvex::Game::Tutorial
