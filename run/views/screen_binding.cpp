/*
 * Ties the pause and low-performance screens to the settings controller, and holds the helpers for
 * fading volume, stepping music stems and showing the countdown. A bind passes each widget's
 * stored value and a change callback to the toggle, slider or click helper, with `unbind`
 * collecting the registrations. The callbacks write straight back to the controller, and some also
 * touch the mixer, the music or the view. The stem and countdown functions keep no state of their
 * own: the caller holds the counters and passes them in again on the next call.
 */
#include "run/views/screen_binding.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/music/music_data.h"
#include "data/run/game_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/sound/sounds.h"
#include "run/player/player_entity.h"
#include "run/replay_recording.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_low_performance.h"
#include "services/core/core_context.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Game {

namespace ScreenBinding {

// Sets the marks without raising change events, so showing the stored rate doesn't write it back.
// A rate that is neither 30 nor 60 leaves both toggles off.
void SetFrameRateToggles(engine::Toggle* fps30, engine::Toggle* fps60, int32_t frameRate) {
    if (fps30 != nullptr) fps30->SetIsOnWithoutNotify(frameRate == 30);
    if (fps60 != nullptr) fps60->SetIsOnWithoutNotify(frameRate == 60);
}

// Without a mixer nothing is applied here; the callers have already stored the switch in the
// settings by then.
void ApplyMixer(std::string_view parameter, bool on) {
    if (Core::CoreContext::mixer)
        Core::Settings::Controller::ApplyVolumeSwitch(*Core::CoreContext::mixer, parameter, on);
}

namespace {}

// The callbacks keep raw pointers to `settings` and `view`, so both must outlive the registrations
// in `unbind`.
void BindPauseSettings(Unbinders& unbind, ViewGamePause& view, Core::Settings::Controller& settings,
                       const GameSettings& gameSettings, std::function<void(float)> onScale,
                       std::function<void()> musicOn) {
    Core::Settings::Controller* s = &settings;
    ViewGamePause* v = &view;
    SetFrameRateToggles(view.targetFPS30, view.targetFPS60, s->TargetFrameRate());
    // The 60 toggle alone carries the choice: on stores 60, off stores 30.
    OnToggle(unbind, view.targetFPS60, s->TargetFrameRate() == 60,
             [s](bool on) { s->SetTargetFrameRate(on ? 60 : 30); });
    OnToggle(unbind, view.dynamicResolution, s->DynamicResolution(), [s, v](bool on) {
        s->SetDynamicResolution(on);
        v->SetDynamicResolution(on);
    });
    OnToggle(unbind, view.replay, s->Replay(), [s](bool on) {
        s->SetReplay(on);
        Replay::OnReplaySwitch(on);
    });
    OnToggle(unbind, view.glitch, s->Glitch(), [s](bool on) { s->SetGlitch(on); });
    OnToggle(unbind, view.bloom, s->Bloom(), [s](bool on) { s->SetBloom(on); });
    // The setting is stored before the machine check, so the choice is kept even when there is no
    // machine to start or stop music on.
    OnToggle(unbind, view.music, s->Music(), [s, musicOn = std::move(musicOn)](bool on) {
        s->SetMusic(on);
        if (Core::CoreMachine::instance() == nullptr) return;
        if (on) {
            if (musicOn) musicOn();
        } else if (Core::Audio::Music::Controller* music = Core::CoreMachine::Music()) {
            music->StopAll();
        }
    });
    OnToggle(unbind, view.sfx, s->SFX(), [s](bool on) {
        s->SetSFX(on);
        ApplyMixer(Core::Settings::Controller::SfxVolumeParameter, on);
    });
    OnToggle(unbind, view.voice, s->Voice(), [s](bool on) {
        s->SetVoice(on);
        ApplyMixer(Core::Settings::Controller::VoiceVolumeParameter, on);
    });
    OnSlide(unbind, view.renderTextureScaleSlider, s->MinRenderTextureScale(), s->MaxRenderTextureScale(),
            s->RenderTextureScaleGameMode(), std::move(onScale));
    // A missing key counts as 1, and a stored value outside the game's limits is pulled to the
    // nearer one: with limits 0.5 and 2, a stored 3 gives 2. The minimum must not exceed the
    // maximum, or the clamp is undefined.
    const float sensitivity =
        std::clamp(engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f),
                   gameSettings.sensitivityMin, gameSettings.sensitivityMax);
    OnSlide(unbind, view.sensitivitySlider, gameSettings.sensitivityMin, gameSettings.sensitivityMax,
            sensitivity, {});
    // Gives the view the stored state at bind time; the toggle's callback does the same on later
    // changes.
    view.SetDynamicResolution(s->DynamicResolution());
}

// As with the pause screen, the callbacks hold raw pointers to `settings` and `view`, which must
// stay alive until unbound.
void BindLowPerformance(Unbinders& unbind, ViewLowPerformance& view, Core::Settings::Controller& settings,
                        std::function<void(float)> onScale, std::function<void()> ok) {
    Core::Settings::Controller* s = &settings;
    ViewLowPerformance* v = &view;
    SetFrameRateToggles(view.targetFPS30, view.targetFPS60, s->TargetFrameRate());
    OnToggle(unbind, view.bloom, s->Bloom(), [s](bool on) { s->SetBloom(on); });
    OnToggle(unbind, view.glitch, s->Glitch(), [s](bool on) { s->SetGlitch(on); });
    OnToggle(unbind, view.dontAskAgain, s->PerformanceLowDoNotAsk(),
             [s](bool on) { s->SetPerformanceLowDoNotAsk(on); });
    OnToggle(unbind, view.targetFPS60, s->TargetFrameRate() == 60,
             [s](bool on) { s->SetTargetFrameRate(on ? 60 : 30); });
    OnToggle(unbind, view.dynamicResolution, s->DynamicResolution(), [s, v](bool on) {
        s->SetDynamicResolution(on);
        v->SetDynamicResolution(on);
    });
    OnSlide(unbind, view.renderTextureScaleSlider, s->MinRenderTextureScale(), s->MaxRenderTextureScale(),
            s->RenderTextureScaleGameMode(), std::move(onScale));
    // `ok` is copied, not moved, because both buttons run the same action.
    OnClick(unbind, view.back, ok);
    OnClick(unbind, view.ok, ok);
    view.SetDynamicResolution(s->DynamicResolution());
}

}  // namespace ScreenBinding

namespace {
// Null when there is no machine, so callers need just one check.
Core::Audio::Music::Controller* LiveMusic() {
    return Core::CoreMachine::instance() != nullptr ? Core::CoreMachine::Music() : nullptr;
}
}  // namespace

// Both starting levels are taken here, so construct this before anything begins to lower the
// volume.
FadedVolume::FadedVolume() : start_(engine::AudioListener::volume()) {
    if (Core::Audio::Music::Controller* music = LiveMusic()) music_ = music->globalMusicVolume;
}

// The share applies to the starting levels, not the current ones, so repeated calls don't
// compound: from 0.8, a share of 0.5 gives 0.4 however often it is set.
void FadedVolume::Set(float share) {
    engine::AudioListener::SetVolume(start_ * share);
    if (Core::Audio::Music::Controller* music = LiveMusic()) music->SetVolume(music_ * share);
}

// Takes effect once; a later call returns early and can't overwrite a volume set in the meantime.
void FadedVolume::Restore() {
    if (restored_) return;
    restored_ = true;
    engine::AudioListener::SetVolume(start_);
    if (Core::Audio::Music::Controller* music = LiveMusic()) music->SetVolume(music_);
}

// Compares the run's totals with those of the last call, so a change counts as one event however
// far the total moved. Energy is handled before damage: when both change in one call, the hit has
// the last word and clears the progress just made.
void FollowStems(int32_t energyPickedUp, int32_t damageCount, int32_t& energyCountLast, int32_t& hitCountLast,
                 int32_t& stemStepBuffer) {
    Core::Audio::Music::Controller* music = LiveMusic();
    Core::Audio::Music::MusicData* musicData =
        Core::CoreMachine::instance() != nullptr && Core::CoreMachine::Data()
            ? Core::CoreMachine::Data()->Music()
            : nullptr;
    if (energyPickedUp != energyCountLast) {
        energyCountLast = energyPickedUp;
        ++stemStepBuffer;
        const int32_t perStep = musicData != nullptr ? musicData->stemStepOnEnergy : 0;
        // A `perStep` of 0, also used when there is no music data, skips the block and so avoids a
        // modulo by zero. Past this check `musicData` is known to be non-null. With 5 per step, a
        // buffer going from 4 to 5 raises the stem and wraps to 0.
        if (perStep > 0 && stemStepBuffer >= perStep) {
            if (music != nullptr) {
                const int32_t before = music->StemStep();
                music->SetStemStep(before + 1);
                // The step is read back so that the sound plays only if the controller really
                // changed it.
                if (music->StemStep() != before) Sounds::Play(musicData->stemStepSound);
            }
            stemStepBuffer %= perStep;
        }
        if (musicData != nullptr) musicData->lastStemEnergyBuffer = stemStepBuffer;
    }
    if (damageCount != hitCountLast) {
        hitCountLast = damageCount;
        // A hit costs one step but never goes below 1: 3 becomes 2, and 1 stays 1.
        if (music != nullptr) music->SetStemStep(std::max(music->StemStep() - 1, 1));
        if (musicData != nullptr) musicData->lastStemEnergyBuffer = 0;
        stemStepBuffer = 0;
    }
}

namespace Countdown {

// Clearing the cache makes the first update write the title: a start of 3 differs from 0. A start
// of 0 or less matches the cache and leaves the title untouched.
void Begin(CountdownView& view, float& cachedCountdown, float startCountdown) {
    cachedCountdown = 0.0f;
    // The first view that is a countdown card takes over. `root` is then cleared, so neither this
    // function nor `End` switches that object on or off.
    for (const engine::Ref<View>& entry : View::views())
        if (auto* card = dynamic_cast<ICountdownCard*>(entry.Get())) {
            card->Bind(view);
            view.root = nullptr;
            break;
        }
    // Idle comes before `UpdateElements`, which may set the "Tick" trigger on the same animator.
    if (view.titleAnim != nullptr) view.titleAnim->Play("Idle");
    if (view.card != nullptr) view.card->Show();
    if (view.root != nullptr) view.root->SetActive(true);
    UpdateElements(view, startCountdown, cachedCountdown);
}

// Rounds up, so 2.3 shows 3 and "GO!" appears once the time reaches 0. The cache limits text and
// trigger to changes of the whole number, which makes calling this every frame cheap.
void UpdateElements(CountdownView& view, float startCountdown, float& cachedCountdown) {
    const float n = std::max(std::ceil(startCountdown), 0.0f);
    if (n != cachedCountdown) {
        if (view.title != nullptr)
            view.title->SetText(n > 0.0f ? fmt::format("{0}", static_cast<int>(n)) : "GO!");
        // Copies the title's text, so the overlay can't differ from it.
        if (view.titleOverlay != nullptr && view.title != nullptr)
            view.titleOverlay->SetText(view.title->text());
        if (view.titleAnim != nullptr) view.titleAnim->SetTrigger(n > 0.0f ? "Tick" : "Go");
        cachedCountdown = n;
    }
    if (view.description != nullptr) view.description->SetText("Get Ready!");
}

void End(CountdownView& view) {
    if (view.card != nullptr) view.card->Hide();
    if (view.root != nullptr) view.root->SetActive(false);
}

}  // namespace Countdown

}  // namespace Quorvin::Orvex::Game
