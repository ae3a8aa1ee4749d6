// Settings.Controller
//   switches          the stored settings, each flushed at once
//   render scale      per-mode scales in whole tenths, the current mode
//   engine            target frame rate, the mixer's volumes
//   sampler           IsFramerateBad, AdjustDynamicResolution
#include "state/settings/settings_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Settings {
namespace {

using engine::Clock;
using engine::Prefs;

}  // namespace

Controller::Controller(PerformanceData* data) : Controller(data, Links{}) {}

// The data pointer is kept and read without a null check by the scale, dynamic resolution and
// sampling code, so it must be valid and outlive those calls.
Controller::Controller(PerformanceData* data, Links wiring) : performance(data), links(std::move(wiring)) {}

// --- switches --------------------------------------------------------------------------------------

void Controller::WriteFlag(std::string_view key, int32_t defaultValue, bool value,
                           const std::function<void(bool)>& changed) {
    const int32_t stored = value ? 1 : 0;
    // An absent key compares as its default, so setting the default on a fresh store writes
    // nothing and skips `changed`. The match is with exactly 0 or 1: a stored 2 reads as on in
    // most getters, yet setting true rewrites it to 1.
    if (Prefs::GetInt(key, defaultValue) == stored) return;
    // At this point the getter still returns the old value, so a callback has to use its argument.
    if (changed) changed(value);
    Prefs::SetInt(key, stored);
    Prefs::Save();
}

bool Controller::Music() const {
    return Prefs::GetInt(MusicKey, DefaultMusicValue) > 0;
}
void Controller::SetMusic(bool value) {
    WriteFlag(MusicKey, DefaultMusicValue, value);
}

bool Controller::SFX() const {
    return Prefs::GetInt(SfxKey, DefaultSfxValue) > 0;
}
void Controller::SetSFX(bool value) {
    WriteFlag(SfxKey, DefaultSfxValue, value);
}

bool Controller::Voice() const {
    return Prefs::GetInt(VoiceKey, DefaultVoiceValue) > 0;
}
void Controller::SetVoice(bool value) {
    WriteFlag(VoiceKey, DefaultVoiceValue, value);
}

bool Controller::Bloom() const {
    return Prefs::GetInt(BloomKey, DefaultBloomValue) > 0;
}
void Controller::SetBloom(bool value) {
    WriteFlag(BloomKey, DefaultBloomValue, value, links.switchBloom);
}

bool Controller::Glitch() const {
    return Prefs::GetInt(GlitchKey, DefaultGlitchValue) > 0;
}
void Controller::SetGlitch(bool value) {
    WriteFlag(GlitchKey, DefaultGlitchValue, value, links.switchGlitch);
}

bool Controller::Replay() const {
    // Only an exact 1 counts as on here, while the other switches accept anything above 0.
    return Prefs::GetInt(ReplayKey, 0) == 1;
}
void Controller::SetReplay(bool value) {
    WriteFlag(ReplayKey, 0, value);
}

bool Controller::PerformanceLowDoNotAsk() const {
    return Prefs::GetInt(PerformanceLowDoNotAskKey, 0) > 0;
}
void Controller::SetPerformanceLowDoNotAsk(bool value) {
    WriteFlag(PerformanceLowDoNotAskKey, 0, value);
}

bool Controller::DynamicResolution() const {
    // Until a value is stored, the answer follows the performance data. The setter has to pass the
    // same default, or its no-change test would compare against a state this getter does not
    // report.
    return Prefs::GetInt(DynamicResolutionKey, performance->isDynamicResolutionAtStart ? 1 : 0) > 0;
}
void Controller::SetDynamicResolution(bool value) {
    WriteFlag(DynamicResolutionKey, performance->isDynamicResolutionAtStart ? 1 : 0, value);
}

int32_t Controller::TargetFrameRate() const {
    return Prefs::GetInt(TargetFrameRateKey, DeviceSafeFrameRate);
}
void Controller::SetTargetFrameRate(int32_t value) {
    engine::Application::SetTargetFrameRate(value);
    if (TargetFrameRate() == value) return;
    Prefs::SetInt(TargetFrameRateKey, value);
    Prefs::Save();
}

// --- render scale ----------------------------------------------------------------------------------

// Scales step in whole tenths counted as integers: adding 0.1 in floating point and flooring the result
// stalls (2.3 + 0.1 floors back to 2.3) and skips (0.7 - 0.1 floors to 0.5). The small tolerance keeps a
// stored tenth such as 0.7f, which lies just below 7/10, on its own step.
int32_t Controller::Tenths(float scale) {
    return static_cast<int32_t>(std::floor(static_cast<double>(scale) * 10.0 + 1e-4));
}

float Controller::Scale(std::string_view key) const {
    return Prefs::GetFloat(key, performance->defaultRenderTextureScale);
}

void Controller::SetScale(std::string_view key, float value) {
    float clamped = value;
    // Written as a negation so that NaN, which fails every ordered comparison, also lands on the
    // minimum instead of reaching the integer cast in Tenths.
    if (!(clamped >= performance->minRenderTextureScale)) clamped = performance->minRenderTextureScale;
    if (clamped > performance->maxRenderTextureScale) clamped = performance->maxRenderTextureScale;
    // With limits of 0.5 and 1.0, 0.78 becomes 7 tenths and is stored as 0.7.
    const float stepped = static_cast<float>(Tenths(clamped)) / 10.0f;
    if (Scale(key) == stepped) return;
    Prefs::SetFloat(key, stepped);
    Prefs::Save();
}

float Controller::RenderTextureScaleDefined() const {
    return Scale(RenderTextureScaleDefinedKey);
}
void Controller::SetRenderTextureScaleDefined(float value) {
    SetScale(RenderTextureScaleDefinedKey, value);
}
float Controller::RenderTextureScaleDaily() const {
    return Scale(RenderTextureScaleDailyKey);
}
void Controller::SetRenderTextureScaleDaily(float value) {
    SetScale(RenderTextureScaleDailyKey, value);
}

Settings::GameMode Controller::GameMode() const {
    return links.gameMode ? *links.gameMode : ownGameMode_;
}
void Controller::SetGameMode(Settings::GameMode mode) {
    (links.gameMode ? *links.gameMode : ownGameMode_) = mode;
}

float Controller::RenderTextureScaleGameMode() const {
    switch (GameMode()) {
        case GameMode::Defined:
            return RenderTextureScaleDefined();
        case GameMode::Daily:
            return RenderTextureScaleDaily();
        case GameMode::None:
            break;
    }
    engine::Debug::LogError("Developer error, forgot to set gamemode before getting scale.\n");
    return 0.1f;
}

void Controller::SetRenderTextureScaleGameMode(float value) {
    switch (GameMode()) {
        case GameMode::Defined:
            SetRenderTextureScaleDefined(value);
            break;
        case GameMode::Daily:
            SetRenderTextureScaleDaily(value);
            break;
        case GameMode::None:
            break;
    }
}

void Controller::SetRenderTextureScaleAllModes(float value) {
    // Each setter clamps by itself, so the offset can shrink at a limit: with a maximum of 1.0 and
    // an offset of 0.2, a value of 0.9 gives daily 1.0 and defined 0.9.
    SetRenderTextureScaleDaily(value + performance->dailyRenderTextureScaleOffset);
    SetRenderTextureScaleDefined(value);
}

// --- engine ----------------------------------------------------------------------------------------

void Controller::ApplyPerformancePreferences() {
    engine::Application::SetTargetFrameRate(TargetFrameRate());
}

void Controller::ApplyVolumeSwitch(engine::AudioMixer& mixer, std::string_view parameter, bool enabled) {
    if (enabled) {
        mixer.ClearFloat(parameter);
    } else {
        mixer.SetFloat(parameter, MutedVolume);
    }
}

void Controller::ApplyAudio(engine::AudioMixer& mixer) const {
    // The sound setters only store their switch; the mixer follows when this runs and reads all
    // three back from the store.
    ApplyVolumeSwitch(mixer, MusicVolumeParameter, Music());
    ApplyVolumeSwitch(mixer, SfxVolumeParameter, SFX());
    ApplyVolumeSwitch(mixer, VoiceVolumeParameter, Voice());
}

// --- sampler ---------------------------------------------------------------------------------------

void Controller::ResetSampling(int64_t now) {
    lastTimeSample = now;
    renderedFramesTimer = 0;
    renderedFramesCount = 0;
}

// Needs one call per frame, as the time between two calls is taken as one frame's length.
// lastTimeSample starts at 0, so the first call sees a huge gap and only starts the window. Later
// calls add up frames until the window is exceeded; then one rate is computed and counting starts
// over.
bool Controller::IsFramerateBad(bool isEnteringState, bool isIncreasingQuality) {
    const int64_t now = Clock::LocalNowTicks();
    const int64_t gap = now - lastTimeSample;
    // The same span is both the longest gap tolerated and the length of a window; at two seconds
    // or less, a stall restarts the window before the hitch test is reached.
    const int64_t window =
        static_cast<int64_t>(performance->measuringDiscardSampleSeconds) * Clock::TicksPerSecond;
    // A clock turned back gives a negative gap; counted, it would stretch the window by the step and
    // report a frame rate far above the real one.
    if (gap > window || gap < 0 || isEnteringState) {
        ResetSampling(now);
        return false;
    }
    // Moved forward before the stall test, so a skipped frame's time is not charged to the next
    // frame.
    lastTimeSample = now;
    // One frame that took longer than two seconds is the machine stalling (a disk, another program, a
    // first load), not the game running slowly: it is left out of the window, which goes on.
    if (gap > kHitchTicks) return false;
    renderedFramesTimer += gap;
    ++renderedFramesCount;
    if (renderedFramesTimer <= window) return false;

    // Frames per whole second of the window, in integer division (140 frames in 5.7 s give 28).
    const int64_t wholeSeconds = std::max<int64_t>(renderedFramesTimer / Clock::TicksPerSecond, 1);
    const int32_t frameRate = static_cast<int32_t>(renderedFramesCount / wholeSeconds);
    // A rate equal to the limit counts as bad. The player's do-not-ask answer silences only the
    // result; the scale below is still adjusted.
    const bool bad = frameRate <= performance->lowPerformanceFramerate && !PerformanceLowDoNotAsk();
    if (DynamicResolution()) AdjustDynamicResolution(static_cast<float>(frameRate), isIncreasingQuality);
    renderedFramesTimer = 0;
    renderedFramesCount = 0;
    return bad;
}

// With a target of 60, a rate of 59 or more raises the scale by a tenth if quality may increase,
// one below 56 lowers it, and the band between leaves it alone, so a rate near the target does not
// push the scale back and forth. At 50 frames, 0.8 becomes 8 tenths, then 7, and 0.7 is stored,
// limits permitting.
void Controller::AdjustDynamicResolution(float frameRate, bool isIncreasingQuality) {
    // Checked first because reading the scale with no mode set logs an error and returns 0.1.
    if (GameMode() == GameMode::None) return;
    const float scale = RenderTextureScaleGameMode();
    int32_t tenths = Tenths(scale);
    const auto target = static_cast<float>(TargetFrameRate());
    if (isIncreasingQuality && frameRate >= target - 1.0f) {
        if (scale < performance->maxRenderTextureScale) ++tenths;
    } else if (frameRate < target - 4.0f && scale > performance->minRenderTextureScale) {
        --tenths;
    }
    // Runs even when the count is unchanged: an equal value writes nothing, an off-step one such
    // as 0.75 comes down to 0.7, and the event fires either way.
    SetRenderTextureScaleGameMode(static_cast<float>(tenths) / 10.0f);
    updateRenderTextureScale.Invoke();
}

}  // namespace Quorvin::Orvex::Core::Settings
