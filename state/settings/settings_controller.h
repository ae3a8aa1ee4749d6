// Settings.Controller: the player's settings in the preference store (sound switches, image effects,
// replay recording, target frame rate, dynamic resolution, the low-performance prompt's answer) and the
// render scale of the two run modes. Every setter flushes the store at once. It also samples the frame
// rate of a running game and, with dynamic resolution on, steps the mode's render scale by a tenth.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/settings/performance_data.h"
#include "engine/core/event.h"
#include "engine/platform/clock.h"

namespace engine {
class AudioMixer;
}

namespace Quorvin::Orvex::Core::Settings {

class Controller {
public:
    static constexpr int32_t DefaultBloomValue = 1;
    static constexpr int32_t DefaultGlitchValue = 1;
    static constexpr int32_t DefaultMusicValue = 1;
    static constexpr int32_t DefaultSfxValue = 1;
    static constexpr int32_t DefaultVoiceValue = 1;
    static constexpr int32_t DeviceSafeFrameRate = 60;

    static constexpr std::string_view MusicKey = "musicEnabled";
    static constexpr std::string_view SfxKey = "sfxEnabled";
    static constexpr std::string_view VoiceKey = "voiceEnabled";
    static constexpr std::string_view BloomKey = "postEffectBloom";
    static constexpr std::string_view GlitchKey = "postEffectGlitch";
    static constexpr std::string_view ReplayKey = "isRecordingGameplay";
    static constexpr std::string_view PerformanceLowDoNotAskKey = "performanceLowDoNotAsk";
    static constexpr std::string_view DynamicResolutionKey = "dynamicResolution";
    static constexpr std::string_view TargetFrameRateKey = "targetFPS";
    static constexpr std::string_view RenderTextureScaleDefinedKey = "renderTextureScaleDefined";
    static constexpr std::string_view RenderTextureScaleDailyKey = "renderTextureScaleDaily";
    // The steering sensitivity the pause screens and the settings page store; the runs read it.
    static constexpr std::string_view InputSensitivityKey = "inputSensitivity";

    // The mixer's exposed volumes that the sound switches silence.
    static constexpr std::string_view MusicVolumeParameter = "Music/Volume";
    static constexpr std::string_view SfxVolumeParameter = "SFX/Volume";
    static constexpr std::string_view VoiceVolumeParameter = "Voice/Volume";
    static constexpr float MutedVolume = -60.0f;  // dB

    // The rest of the game as the settings reach it; whoever creates the controller wires these.
    struct Links {
        Settings::GameMode* gameMode = nullptr;  // the game settings' mode; unwired: the controller's own
        std::function<void(bool)> switchBloom;   // the live camera effects, when there are any
        std::function<void(bool)> switchGlitch;
    };

    explicit Controller(PerformanceData* performance);
    Controller(PerformanceData* performance, Links links);

    engine::Event<> updateRenderTextureScale;  // the current mode's scale was recomputed
    PerformanceData* performance;
    // A single frame longer than this is a stall of the machine, left out of the frame-rate window.
    static constexpr int64_t kHitchTicks = 2 * engine::Clock::TicksPerSecond;
    int64_t lastTimeSample = 0;       // local ticks; starts at the minimum date
    int64_t renderedFramesTimer = 0;  // ticks
    int32_t renderedFramesCount = 0;
    Links links;

    bool Music() const;
    void SetMusic(bool value);
    bool SFX() const;
    void SetSFX(bool value);
    bool Voice() const;
    void SetVoice(bool value);
    bool Bloom() const;
    void SetBloom(bool value);
    bool Glitch() const;
    void SetGlitch(bool value);
    bool Replay() const;
    void SetReplay(bool value);
    bool PerformanceLowDoNotAsk() const;
    void SetPerformanceLowDoNotAsk(bool value);
    bool DynamicResolution() const;
    void SetDynamicResolution(bool value);
    int32_t TargetFrameRate() const;
    // Applied to the engine at once, whether or not it changed.
    void SetTargetFrameRate(int32_t value);

    // Stored scales are read back unchanged; setting one clamps it to the limits, then takes it down to a
    // whole tenth.
    float RenderTextureScaleDefined() const;
    void SetRenderTextureScaleDefined(float value);
    float RenderTextureScaleDaily() const;
    void SetRenderTextureScaleDaily(float value);
    float MinRenderTextureScale() const { return performance->minRenderTextureScale; }
    float MaxRenderTextureScale() const { return performance->maxRenderTextureScale; }

    Settings::GameMode GameMode() const;
    void SetGameMode(Settings::GameMode mode);
    // The current mode's scale; with no mode set, an error line and 0.1.
    float RenderTextureScaleGameMode() const;
    void SetRenderTextureScaleGameMode(float value);  // no mode set: nothing
    // The settings page's one slider: the daily scale follows with its offset.
    void SetRenderTextureScaleAllModes(float value);

    void ApplyPerformancePreferences();
    // Applies the three sound switches to the mixer, music, effects and voice in this order: an enabled
    // switch gives the parameter back to the mixer's own level, a disabled one silences it.
    void ApplyAudio(engine::AudioMixer& mixer) const;
    static void ApplyVolumeSwitch(engine::AudioMixer& mixer, std::string_view parameter, bool enabled);

    // The play states' per-frame question; true opens the mode's low-performance screen. At most one
    // measurement per window.
    bool IsFramerateBad(bool isEnteringState, bool isIncreasingQuality);
    void AdjustDynamicResolution(float frameRate, bool isIncreasingQuality);

private:
    // Stores and flushes a changed switch; `changed` hears of it first.
    void WriteFlag(std::string_view key, int32_t defaultValue, bool value,
                   const std::function<void(bool)>& changed = {});
    void SetScale(std::string_view key, float value);
    float Scale(std::string_view key) const;
    static int32_t Tenths(float scale);
    void ResetSampling(int64_t now);

    Settings::GameMode ownGameMode_ = Settings::GameMode::None;
};

}  // namespace Quorvin::Orvex::Core::Settings
