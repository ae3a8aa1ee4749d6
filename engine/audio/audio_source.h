// AudioSource: plays a clip on its object. Headless nothing sounds, but the play position runs on
// unscaled frame time times the pitch, so isPlaying turns false once a clip that does not loop has
// played out. A source waiting out a PlayDelayed counts as playing; one-shots count too.
// AudioListener: the ears of the scene, with the global volume and pause.
#pragma once

#include <cstdint>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource final : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    int priority = 128;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    // Off unless set: nothing in the game wants a sound to start by itself when its object wakes.
    bool playOnAwake = false;

    // From the current position (0 after Stop or a clip's end); from the start when already playing.
    // A paused source resumes.
    void Play();
    void PlayDelayed(float delaySeconds);
    // Plays the clip over whatever this source plays, without touching its position.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // volume × group gain × listener volume, 0 when muted.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances every source; the audio layer runs it at the start of each frame.
    static void AdvanceAll(float unscaledSeconds);

    // A clip started by PlayOneShot, sounding over the source's own clip until it has played out.
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float remaining;  // seconds of real time left
        float volumeScale;
        float position;  // seconds into the clip
        uint32_t id;     // tells one-shots of one clip apart from frame to frame
    };
    const std::vector<OneShot>& oneShots() const { return one_shots_; }
    // The source's own clip sounds now (not waiting out a delay, not paused).
    bool isClipPlaying() const { return playing_ && !paused_; }

private:
    void Advance(float seconds);
    std::shared_ptr<AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    bool delayed_ = false;
    float delay_ = 0.0f;
    float time_ = 0.0f;
    std::vector<OneShot> one_shots_;
    uint32_t next_shot_ = 1;
};

class AudioListener final : public Behaviour {
public:
    // 0..1 over every source that does not ignore it.
    static float volume() { return volume_; }
    static void SetVolume(float value) { volume_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    // Holds every source that does not ignore the pause where it is.
    static bool pause() { return pause_; }
    static void SetPause(bool value) { pause_ = value; }
    static void Reset() {
        volume_ = 1.0f;
        pause_ = false;
    }

private:
    inline static float volume_ = 1.0f;
    inline static bool pause_ = false;
};

}  // namespace engine
