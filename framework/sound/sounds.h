// Sounds: the game's sound player. Code plays an effect or a voice line by name and gets a fresh
// pooled copy of the library's source of that name, so a sound can overlap itself. Effects obey the
// player's sound-effects setting and voice lines the voice setting.
//
// Sections: Sounds · Sound · SoundCollection · SoundsLateUpdate · AudioManager
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/ui/event_system.h"
#include "framework/sound/lerp_helper.h"

class SoundsLateUpdate;

// --- Sounds --------------------------------------------------------------------------------------

class Sounds {
public:
    struct AudioVolumeChange {
        engine::Ref<engine::AudioSource> source;
        float volume = 0.0f;
        static AudioVolumeChange Lerp(const AudioVolumeChange& a, const AudioVolumeChange& b, float t);
    };

    // Where the player's settings come from; the core points these at its settings at start-up.
    // Unset, both are on (the settings' defaults).
    using SettingFn = bool (*)();
    static void SetSettingsSource(SettingFn sfxEnabled, SettingFn voiceEnabled);

    // A playing copy of the effect, with its volume and pitch drawn from its Sound (volume 1 without
    // one); null when effects are off or the name is not in the library.
    static engine::AudioSource* Play(std::string_view name);
    // A playing copy of the voice line at volume 1; null when voice is off or the name is unknown.
    static engine::AudioSource* PlayVoice(std::string_view name);

    // Registers library sources under their objects' names; a name taken already throws
    // engine::Exception (the sources before it stay registered).
    static void AddSources(const std::vector<engine::AudioSource*>& sources);
    // Makes the persistent "SoundsLateUpdater" when there is none.
    static void Initialize();
    // Makes `copies` pooled copies of every sound of the library and the room to track them playing, so
    // that the plays of a run build nothing. The pool lives in the current scene: called when a level
    // has loaded.
    // The copies of one sound that are playing.
    using Copies = std::vector<engine::Ref<engine::AudioSource>>;
    static void Prewarm(int copies = kPrewarmCopies);
    static constexpr int kPrewarmCopies = 3;
    // The same for one sound that may start on every frame (a hit shown each frame of contact): as many
    // copies as frames at `framesPerSecond` fit in its clip, plus one.
    static void PrewarmEveryFrame(std::string_view name, float framesPerSecond = 60.0f);
    // Empties the library.
    static void Clear();
    // Forgets the library, the copies, the groups and the fades (tests and shutdown).
    static void Reset();

    // Fades; these ignore the settings.
    static engine::AudioSource* PlayFadeIn(std::string_view name, float fadeDuration);
    static engine::AudioSource* PlayAt(std::string_view name, engine::Vector3 position);
    static engine::AudioSource* PlayFollow(std::string_view name, engine::Transform* parent);
    // Cross-fades the library's own sources: members not named fade out and leave, named ones that
    // are members keep playing, the rest join and fade in.
    static void PlayGroup(std::vector<std::string> names, const std::string& groupName,
                          float crossfadeDuration);
    static void FadeTo(engine::AudioSource* source, float volume, float duration);
    static void StopAll(float duration);

    // Once per frame after every update: runs the fades and gives finished copies back to the pool.
    static void ManualLateUpdate();

private:
    static engine::AudioSource* Get(std::string_view name);
    static engine::AudioSource* StartFadeIn(engine::AudioSource* copy, float fadeDuration);

    inline static std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>> sounds;
    inline static std::map<std::string, Copies, std::less<>> instances;
    inline static std::map<std::string, std::vector<std::string>, std::less<>> groups;
    inline static std::vector<LerpHelper<AudioVolumeChange>> faders;
    inline static engine::Ref<SoundsLateUpdate> updater;
    inline static SettingFn sfx_enabled_ = nullptr;
    inline static SettingFn voice_enabled_ = nullptr;
};

// --- Sound ---------------------------------------------------------------------------------------

// Beside a library source: each play draws its volume and pitch from these ranges (min, max).
class Sound : public engine::Component {
public:
    engine::Vector2 volume{1.0f, 1.0f};
    engine::Vector2 pitch{1.0f, 1.0f};
};

// --- SoundCollection -----------------------------------------------------------------------------

// The library: every audio source below it, inactive ones too, is a sound named by its object.
// Keeps its parent (or itself, as a root) across scene loads.
class SoundCollection : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
};

// --- SoundsLateUpdate ----------------------------------------------------------------------------

class SoundsLateUpdate : public engine::Behaviour {
public:
    void LateUpdate() override { Sounds::ManualLateUpdate(); }
};

// --- AudioManager --------------------------------------------------------------------------------

// Plays "ButtonClick" when a press lands on an interactable button or toggle of the UI.
class AudioManager : public engine::Behaviour {
public:
    void Update() override;

private:
    std::vector<engine::RaycastResult> hits_;  // reused by every press
};
