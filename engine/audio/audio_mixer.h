// AudioMixer: a mixer asset with groups that sources route into, named parameters (the exposed
// ones settable from code) and snapshots that move the parameters to stored values over time.
// A value set with SetFloat holds until ClearFloat gives the parameter back to the snapshots.
// Volumes are in decibels; -80 dB and below is silence.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // The parameter holding this group's volume in dB ("" for a fixed 0 dB).
    const std::string& volumeParameter() const { return volume_parameter_; }
    // Linear gain of this group and every parent.
    float Gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    std::string volume_parameter_;
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    // The value this snapshot gives a parameter; parameters it has no value for stay where they are.
    void SetValue(std::string_view parameter, float value);
    // Moves the mixer's parameters linearly to this snapshot's values over `seconds` of real time;
    // at once for zero or less. Replaces a transition under way, starting from where it got to.
    void TransitionTo(float seconds);

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    std::vector<std::pair<std::string, float>> values_;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }

    void AddParameter(std::string name, float defaultValue, bool exposed = true);
    // Only exposed parameters; false for any other name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);

    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr,
                              std::string volumeParameter = "");
    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerSnapshot* AddSnapshot(std::string name);
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    // The snapshot last transitioned to (the first one added until then).
    AudioMixerSnapshot* currentSnapshot() const { return current_; }

    // Runs the snapshot transition; the audio layer calls it each frame with real time.
    void Advance(float seconds);

    // Mixers are assets, shared by name.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    static std::shared_ptr<AudioMixer> Find(std::string_view name);
    static void ClearRegistry();
    static void AdvanceAll(float seconds);

private:
    friend class AudioMixerSnapshot;
    struct Parameter {
        std::string name;
        bool exposed;
        float value;  // where the snapshots have it
        bool overridden = false;
        float override_value = 0.0f;
        float from = 0.0f, to = 0.0f;  // transition ends
        bool moving = false;
    };
    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    void StartTransition(AudioMixerSnapshot& snapshot, float seconds);

    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    AudioMixerSnapshot* current_ = nullptr;
    float transition_time_ = 0.0f;
    float transition_length_ = 0.0f;
};

// 10^(dB / 20), and 0 at -80 dB and below.
float DecibelToGain(float decibels);

}  // namespace engine
