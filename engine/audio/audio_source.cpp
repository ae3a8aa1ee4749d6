#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

AudioSource::AudioSource() {
    Sources().push_back(this);
    one_shots_.reserve(4);
}
AudioSource::~AudioSource() {
    std::erase(Sources(), this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) time_ = 0.0f;
    delayed_ = false;
    playing_ = true;
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!clip_) return;
    paused_ = false;
    playing_ = false;
    delayed_ = true;
    delay_ = std::max(0.0f, delaySeconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    const float rate = std::max(0.0f, pitch);
    if (rate <= 0.0f) return;
    one_shots_.push_back({clip, clip->length() / rate, volumeScale, 0.0f, next_shot_++});
}

void AudioSource::Stop() {
    playing_ = paused_ = delayed_ = false;
    time_ = 0.0f;
    one_shots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || delayed_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || delayed_ || !one_shots_.empty());
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    float v = volume;
    if (outputAudioMixerGroup != nullptr) v *= outputAudioMixerGroup->Gain();
    if (!ignoreListenerVolume) v *= AudioListener::volume();
    return v;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(float seconds) {
    if (paused_ || (AudioListener::pause() && !ignoreListenerPause)) return;
    const float rate = std::max(0.0f, pitch);
    for (OneShot& s : one_shots_) {
        s.remaining -= seconds;
        s.position += seconds * rate;
    }
    std::erase_if(one_shots_, [](const OneShot& s) { return s.remaining <= 0.0f; });
    if (delayed_) {
        delay_ -= seconds;
        if (delay_ > 0.0f) return;
        // The part of the step after the delay ran out already plays.
        seconds = -delay_;
        delayed_ = false;
        playing_ = true;
    }
    if (!playing_ || !clip_) return;
    const float length = clip_->length();
    time_ += seconds * rate;
    if (time_ < length) return;
    if (loop && length > 0.0f) {
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = 0.0f;
    }
}

void AudioSource::AdvanceAll(float unscaledSeconds) {
    for (AudioSource* s : Sources())
        if (s->gameObject() != nullptr) s->Advance(unscaledSeconds);
}

}  // namespace engine
