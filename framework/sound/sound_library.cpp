/*
 * Turns the JSON list of sounds into playable sources in three steps that run in order. Read
 * parses the text into plain entries, RegisterPrefabs stores a factory under each entry's pool
 * name, and Build instantiates those factories under one object to form the library. The factories
 * run only when a prefab is instantiated, so clips are looked up or made then rather than while
 * the JSON is read.
 */
#include "framework/sound/sound_library.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "framework/pools/pool.h"
#include "framework/sound/sounds.h"

namespace {

// The minimum goes into x and the maximum into y. A missing element makes at() throw, which Read
// turns into an error naming the sound.
engine::Vector2 ReadRange(const nlohmann::json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

constexpr int kEffectRate = 22050;

// Fields left out keep the defaults of Effect. Any exception from here passes through Read, which
// adds the file and the sound's index.
engine::synth::Effect ReadEffect(const nlohmann::json& item, float seconds) {
    engine::synth::Effect e;
    if (!engine::synth::ParseWave(item.value("wave", std::string("sine")), e.wave))
        throw engine::Exception("\"synth\": \"wave\" is none of sine, square, saw, triangle, noise");
    e.from = item.value("from", e.from);
    // Must follow the read of "from", which is its default: {"from": 440} alone gives 440 to 440,
    // a steady pitch.
    e.to = item.value("to", e.from);
    e.noise = std::clamp(item.value("noise", e.noise), 0.0f, 1.0f);
    e.decay = item.value("decay", e.decay);
    e.gain = item.value("gain", e.gain);
    if (item.contains("steps")) e.steps = item["steps"].get<std::vector<float>>();
    e.seconds = seconds;
    // Written as a negated comparison so that NaN is refused along with zero and negative pitches.
    if (!(e.from > 0.0f) || !(e.to > 0.0f)) throw engine::Exception("\"synth\": pitches must be above 0 Hz");
    return e;
}

}  // namespace

std::vector<SoundLibrary::Entry> SoundLibrary::Read(std::string_view file) {
    std::vector<Entry> entries;
    // Parsed in its own try, since a syntax error belongs to the whole text and has no sound index
    // to report.
    const nlohmann::json data = [&] {
        try {
            return nlohmann::json::parse(engine::Assets::ReadText(file));
        } catch (const nlohmann::json::exception& e) {
            throw engine::Exception(fmt::format("{0}: {1}", file, e.what()));
        }
    }();
    // Grows only after an entry is complete, so in the catch below it is the zero-based position
    // of the entry that failed: with two good entries before it, the message says sound 2.
    size_t index = 0;
    try {
        for (const nlohmann::json& item : data.at("sounds")) {
            Entry entry;
            entry.name = item.at("name").get<std::string>();
            const std::string kind = item.at("kind").get<std::string>();
            if (kind != "effect" && kind != "voice")
                throw engine::Exception("\"kind\" is neither effect nor voice");
            entry.voice = kind == "voice";
            entry.clip = item.value("clip", entry.name);
            entry.length = item.at("length").get<float>();
            entry.output = item.value("output", std::string{});
            if (item.contains("volume")) entry.volume = ReadRange(item["volume"]);
            if (item.contains("pitch")) entry.pitch = ReadRange(item["pitch"]);
            // One range is enough; the other keeps its 1 to 1 default, which draws exactly 1.
            entry.hasRanges = item.contains("volume") || item.contains("pitch");
            entry.loop = item.value("loop", false);
            // The effect has no length of its own and takes the entry's, so "length" has to be
            // read first.
            if (item.contains("synth")) entry.synth = ReadEffect(item["synth"], entry.length);
            entries.push_back(std::move(entry));
            ++index;
        }
    } catch (const std::exception& e) {
        throw engine::Exception(fmt::format("{0}: sound {1}: {2}", file, index, e.what()));
    }
    return entries;
}

void SoundLibrary::RegisterPrefabs(const std::vector<Entry>& entries,
                                   std::shared_ptr<engine::AudioMixer> mixer) {
    for (const Entry& entry : entries) {
        // Entry and mixer are captured by value because the factory outlives this call and the
        // caller's vector.
        engine::Prefabs::Register(Pool::PrefabName(entry.name), [entry, mixer](engine::Transform* parent) {
            engine::GameObject* object = engine::GameObject::Create(entry.name, parent);
            auto* source = object->AddComponent<engine::AudioSource>();
            std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Find(entry.clip);
            if (!clip && entry.synth) {
                // Synthesised when it first sounds.
                const int frames =
                    std::max(1, static_cast<int>(entry.synth->seconds * static_cast<float>(kEffectRate)));
                // The frame count is seconds times rate, at least 1: 0.5 s gives 11025 frames. The
                // effect is copied into the callback, so rendering needs nothing from the entry
                // later.
                clip = engine::AudioClip::CreateGenerated(
                    entry.clip, frames, 1, kEffectRate,
                    [effect = *entry.synth] { return engine::synth::RenderEffect(effect, kEffectRate); });
                // Registered so that the next instance finds this clip by name instead of
                // generating another.
                engine::AudioClip::Register(clip);
            }
            source->SetClip(clip ? clip : engine::AudioClip::Register(entry.clip, entry.length));
            source->loop = entry.loop;
            if (mixer && !entry.output.empty())
                source->outputAudioMixerGroup = mixer->FindGroup(entry.output);
            // Without a Sound beside it, a source plays at volume 1 and its pitch is not touched
            // by a play.
            if (entry.hasRanges) {
                auto* sound = object->AddComponent<Sound>();
                sound->volume = entry.volume;
                sound->pitch = entry.pitch;
            }
            return object;
        });
    }
}

// Every entry needs its prefab registered first. The collection is added last, and its Awake files
// the sources under their objects' names, where a name used twice throws.
SoundCollection* SoundLibrary::Build(engine::Transform* parent, const std::vector<Entry>& entries) {
    engine::DeferAwakeScope defer;  // the collection gathers its sources once they are all there
    engine::GameObject* object = engine::GameObject::Create("SoundCollection", parent);
    for (const Entry& entry : entries)
        engine::Prefabs::Instantiate(Pool::PrefabName(entry.name), object->transform());
    return object->AddComponent<SoundCollection>();
}
