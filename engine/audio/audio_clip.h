// AudioClip: a sound's name, length and format, with its samples when they are loaded or made.
// Clips are shared by name through a process-wide registry, the way content links them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 1);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Frames per channel.
    int samples() const { return samples_; }

    // Interleaved PCM in [-1, 1]; empty until a loader or generator fills it.
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }

    // Samples made on first need: only what sounds pays for its synthesis, so a headless run makes none.
    // The generator must give samples() frames of channels() each.
    void SetGenerator(std::function<std::vector<float>()> generator) { generator_ = std::move(generator); }
    bool hasGenerator() const { return static_cast<bool>(generator_); }
    // The samples, running the generator the first time when there is one (main thread).
    const std::vector<float>& Samples();

    // A clip of that many frames, silent, not registered.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    // A clip of that many frames whose samples `generator` makes on first need; not registered.
    static std::shared_ptr<AudioClip> CreateGenerated(std::string name, int lengthSamples, int channels,
                                                      int frequency,
                                                      std::function<std::vector<float>()> generator);

    // Registers a clip under its name, replacing one of the same name.
    static std::shared_ptr<AudioClip> Register(std::string name, float lengthSeconds, int frequency = 44100,
                                               int channels = 1);
    static void Register(std::shared_ptr<AudioClip> clip);
    // Null when no clip has that name.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void ClearRegistry();

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    int samples_;
    std::vector<float> data_;
    std::function<std::vector<float>()> generator_;
};

}  // namespace engine
