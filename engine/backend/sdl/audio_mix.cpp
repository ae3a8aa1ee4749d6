/*
 * Keeps one voice per sounding clip and resamples those voices into a stereo buffer. Update runs
 * first each frame: it matches voices to what the sources play now, through Follow, and drops the
 * rest. Mix then reads the sample pointers, steps and gains Follow left in each voice and advances
 * the positions, which carry over to the next frame.
 */
#include "engine/backend/sdl/audio_mix.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/backend/sdl/tone.h"
#include "engine/core/game_object.h"

namespace engine::sdl {

namespace {
// How far the mix may drift from the engine's play position before it follows a jump (a restart or a
// seek): well above one frame of time, well below anything a player would call a restart.
constexpr double kResyncSeconds = 0.12;
}  // namespace

AudioMix::AudioMix(int outputRate) : rate_(outputRate > 0 ? outputRate : 48000) {
    voices_.reserve(64);
}

// Voices keep a pointer to the returned vector. For a tone it stays valid because unordered_map
// never moves its values and an entry is erased only once its clip has expired, while a voice
// holds its clip alive.
const std::vector<float>& AudioMix::SamplesOf(const std::shared_ptr<AudioClip>& clip) {
    if (!clip->Samples().empty()) return clip->data();
    auto it = tones_.find(clip.get());
    // A clip gone and another made at its address must not inherit its tone.
    if (it != tones_.end() && it->second.first.lock() == clip) return it->second.second;
    std::erase_if(tones_, [](const auto& t) { return t.second.first.expired(); });
    auto& entry = tones_[clip.get()];
    entry.first = clip;
    entry.second = GenerateTone(clip->name(), clip->frequency(), clip->length());
    return entry.second;
}

void AudioMix::Follow(const AudioSource* s, const std::shared_ptr<AudioClip>& clip, uint32_t shot,
                      double seconds, float gain, bool loop) {
    const double clipRate = static_cast<double>(clip->frequency());
    if (clipRate <= 0.0 || clip->channels() <= 0) return;
    Voice* voice = nullptr;
    for (Voice& v : voices_)
        if (v.source == s && v.clip == clip && v.shot == shot) voice = &v;
    const double enginePos = seconds * clipRate;
    if (voice == nullptr) {
        voices_.push_back(
            Voice{s, clip, nullptr, clip->channels(), shot, enginePos, 0.0, 0.0f, false, false});
        voice = &voices_.back();
    } else {
        double drift = std::abs(voice->position - enginePos);
        const double length = static_cast<double>(clip->samples());
        // On a loop the short way round counts: with 48000 frames, a voice at 47900 and the engine
        // at 100 are 200 apart, not 47800, so passing the seam causes no jump (the limit is 5760
        // at 48000 Hz).
        if (loop && length > 0.0) drift = std::min(drift, length - drift);
        if (drift > kResyncSeconds * clipRate) voice->position = enginePos;
    }
    voice->samples = &SamplesOf(clip);
    // A 24000 Hz clip at pitch 1 on a 48000 Hz output steps 0.5 clip frames per output frame.
    // Negative pitch becomes 0, which Mix leaves silent.
    voice->step = clipRate * std::max(0.0f, s->pitch) / static_cast<double>(rate_);
    voice->gain = gain;
    voice->loop = loop;
    voice->seen = true;
}

void AudioMix::Update(const std::vector<AudioSource*>& sources) {
    for (Voice& v : voices_) v.seen = false;
    for (AudioSource* s : sources) {
        if (s == nullptr || !s->isPlaying()) continue;
        if (AudioListener::pause() && !s->ignoreListenerPause) continue;
        const float gain = s->EffectiveVolume();
        // The source's own clip, unless it still waits out a delay.
        if (s->isClipPlaying() && s->clip()) Follow(s, s->clip(), 0, s->time(), gain, s->loop);
        for (const AudioSource::OneShot& shot : s->oneShots())
            if (shot.clip) Follow(s, shot.clip, shot.id, shot.position, gain * shot.volumeScale, false);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
}

void AudioMix::Mix(float* out, int frames) {
    for (Voice& v : voices_) {
        const std::vector<float>& data = *v.samples;
        const int ch = v.channels;
        const long long length = static_cast<long long>(data.size()) / ch;
        if (length <= 0 || v.gain <= 0.0f || v.step <= 0.0) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            const long long a = static_cast<long long>(v.position);
            // The last frame blends into the first on a loop, and into itself otherwise, so the
            // read never passes the end.
            const long long b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            const size_t ia = static_cast<size_t>(a * ch), ib = static_cast<size_t>(b * ch);
            const float left = data[ia] + (data[ib] - data[ia]) * t;
            const float right = ch > 1 ? data[ia + 1] + (data[ib + 1] - data[ia + 1]) * t : left;
            out[2 * i] += left * v.gain;
            out[2 * i + 1] += right * v.gain;
            v.position += v.step;
        }
    }
    // Clamped only after every voice is added: two at 0.7 sum to 1.4 and come out as 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::sdl
