#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DecibelToGain(float decibels) {
    return decibels <= -80.0f ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) {
        float db = 0.0f;
        if (!g->volume_parameter_.empty() && g->mixer_ != nullptr)
            g->mixer_->GetFloat(g->volume_parameter_, db);
        gain *= DecibelToGain(db);
    }
    return gain;
}

void AudioMixerSnapshot::SetValue(std::string_view parameter, float value) {
    for (auto& [k, v] : values_)
        if (k == parameter) {
            v = value;
            return;
        }
    values_.emplace_back(std::string(parameter), value);
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    if (mixer_ != nullptr) mixer_->StartTransition(*this, seconds);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void AudioMixer::AddParameter(std::string name, float defaultValue, bool exposed) {
    if (Parameter* p = FindParameter(name)) {
        p->value = defaultValue;
        p->exposed = exposed;
        return;
    }
    parameters_.push_back({std::move(name), exposed, defaultValue});
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = FindParameter(name);
    if (p == nullptr || !p->exposed) return false;
    p->overridden = true;
    p->override_value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = FindParameter(name);
    if (p == nullptr) return false;
    value = p->overridden ? p->override_value : p->value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = FindParameter(name);
    if (p == nullptr || !p->exposed) return false;
    p->overridden = false;
    return true;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent,
                                      std::string volumeParameter) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = std::move(name);
    g->mixer_ = this;
    g->parent_ = parent;
    g->volume_parameter_ = std::move(volumeParameter);
    groups_.push_back(std::move(g));
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(std::string name) {
    auto s = std::make_unique<AudioMixerSnapshot>();
    s->name_ = std::move(name);
    s->mixer_ = this;
    snapshots_.push_back(std::move(s));
    if (current_ == nullptr) current_ = snapshots_.back().get();
    return snapshots_.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void AudioMixer::StartTransition(AudioMixerSnapshot& snapshot, float seconds) {
    current_ = &snapshot;
    for (Parameter& p : parameters_) p.moving = false;
    for (const auto& [name, value] : snapshot.values_) {
        Parameter* p = FindParameter(name);
        if (p == nullptr) continue;
        p->from = p->value;
        p->to = value;
        p->moving = true;
    }
    transition_time_ = 0.0f;
    transition_length_ = std::max(0.0f, seconds);
    Advance(0.0f);
}

void AudioMixer::Advance(float seconds) {
    bool any = false;
    for (const Parameter& p : parameters_) any = any || p.moving;
    if (!any) return;
    transition_time_ += seconds;
    const float t = transition_length_ > 0.0f ? std::min(1.0f, transition_time_ / transition_length_) : 1.0f;
    for (Parameter& p : parameters_) {
        if (!p.moving) continue;
        p.value = t >= 1.0f ? p.to : p.from + (p.to - p.from) * t;
        if (t >= 1.0f) p.moving = false;
    }
}

namespace {
std::vector<std::shared_ptr<AudioMixer>>& Mixers() {
    static std::vector<std::shared_ptr<AudioMixer>> mixers;
    return mixers;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto& all = Mixers();
    std::erase_if(all, [&](const auto& m) { return m->name() == name; });
    all.push_back(std::make_shared<AudioMixer>(std::move(name)));
    return all.back();
}

std::shared_ptr<AudioMixer> AudioMixer::Find(std::string_view name) {
    for (const auto& m : Mixers())
        if (m->name() == name) return m;
    return nullptr;
}

void AudioMixer::ClearRegistry() {
    Mixers().clear();
}

void AudioMixer::AdvanceAll(float seconds) {
    for (const auto& m : Mixers()) m->Advance(seconds);
}

}  // namespace engine
