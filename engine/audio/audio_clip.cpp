/*
 * Builds clips from a length in seconds or an exact frame count, and keeps the registered ones in
 * a map by name. Samples are either stored at once as silence or made by a generator the first
 * time Samples is called. Making a clip and registering it are separate steps, except in the
 * Register overload that builds its own.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// The frame count uses the clamped length and rate, which are initialised before it: 0.5 seconds
// at 44100 gives 22050.
AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : name_(std::move(name)),
      length_(std::max(0.0f, lengthSeconds)),
      frequency_(std::max(1, frequency)),
      channels_(std::max(1, channels)),
      samples_(static_cast<int>(std::lround(static_cast<double>(length_) * frequency_))) {}

const std::vector<float>& AudioClip::Samples() {
    if (data_.empty() && generator_) {
        data_ = generator_();
        // Dropped after one run, so even an empty result is not generated again.
        generator_ = nullptr;
    }
    return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    frequency = std::max(1, frequency);
    lengthSamples = std::max(0, lengthSamples);
    auto clip = std::make_shared<AudioClip>(std::move(name),
                                            static_cast<float>(lengthSamples) / static_cast<float>(frequency),
                                            frequency, channels);
    // The constructor derives the count from float seconds, which can round differently for very
    // long clips, so the exact count replaces it.
    clip->samples_ = lengthSamples;
    clip->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(clip->channels_), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateGenerated(std::string name, int lengthSamples, int channels,
                                                      int frequency,
                                                      std::function<std::vector<float>()> generator) {
    auto clip = Create(std::move(name), lengthSamples, channels, frequency);
    // Samples runs the generator only while the data is empty, so the silence from Create has to
    // go.
    clip->data_.clear();
    clip->data_.shrink_to_fit();
    clip->generator_ = std::move(generator);
    return clip;
}

namespace {
std::map<std::string, std::shared_ptr<AudioClip>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Register(std::string name, float lengthSeconds, int frequency,
                                               int channels) {
    auto clip = std::make_shared<AudioClip>(name, lengthSeconds, frequency, channels);
    Registry()[std::move(name)] = clip;
    return clip;
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    // A null clip is ignored.
    if (clip) Registry()[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it != Registry().end() ? it->second : nullptr;
}

void AudioClip::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
