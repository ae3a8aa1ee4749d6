// AudioMix: turns the engine's playing audio sources into stereo samples for the sound card. The
// engine keeps each source's play position; the mix follows it, continuing smoothly between frames and
// jumping only when the game restarts or seeks a source. Main thread only: the back end queues the
// result, so no other thread touches engine objects.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
class AudioSource;
}

namespace engine::sdl {

class AudioMix {
public:
    explicit AudioMix(int outputRate);

    // Takes this frame's sources (playing or not); voices of sources that stopped or went away end.
    void Update(const std::vector<AudioSource*>& sources);
    // Adds `frames` interleaved stereo frames of every voice to out (which the caller cleared) and
    // moves the voices on.
    void Mix(float* out, int frames);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int outputRate() const { return rate_; }

private:
    struct Voice {
        const AudioSource* source;
        std::shared_ptr<AudioClip> clip;
        const std::vector<float>* samples;  // the clip's own, else its generated tone
        int channels;
        uint32_t shot;    // 0 for the source's own clip, else the one-shot's id
        double position;  // in clip frames
        double step;      // clip frames per output frame
        float gain;
        bool loop;
        bool seen;
    };
    const std::vector<float>& SamplesOf(const std::shared_ptr<AudioClip>& clip);
    void Follow(const AudioSource* source, const std::shared_ptr<AudioClip>& clip, uint32_t shot,
                double seconds, float gain, bool loop);

    int rate_;
    std::vector<Voice> voices_;
    // Generated tones, one per clip that has no samples, made the first time the clip sounds.
    std::unordered_map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, std::vector<float>>> tones_;
};

}  // namespace engine::sdl
