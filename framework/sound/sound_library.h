// SoundLibrary: the game's sounds as data (content/sounds/library.json), made into one prefab per
// sound and into the boot scene's SoundCollection. The pool makes its copies from the same prefabs.
//
// library.json: {"sounds": [{"name": "ButtonClick", "kind": "effect" | "voice", "clip": "<clip name>",
//   "length": <seconds, for a clip not loaded from a file>, "output": "<mixer group>",
//   "volume": [min, max], "pitch": [min, max], "loop": false,
//   "synth": {"wave": "sine"|"square"|"saw"|"triangle"|"noise", "from": Hz, "to": Hz, "noise": 0..1,
//             "decay": 4, "gain": 0.5, "steps": [semitones]}}]}
// "volume" and "pitch" are optional; with either, the sound carries a Sound with those ranges. With
// "synth", a clip not loaded otherwise is synthesised from it (engine/audio/synth.h), "length" long.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

class SoundCollection;

class SoundLibrary {
public:
    struct Entry {
        std::string name;
        bool voice = false;
        std::string clip;
        float length = 0.0f;
        std::string output;
        bool hasRanges = false;
        engine::Vector2 volume{1.0f, 1.0f};
        engine::Vector2 pitch{1.0f, 1.0f};
        bool loop = false;
        std::optional<engine::synth::Effect> synth;
    };

    // Throws engine::Exception naming the file and the entry when it is missing or malformed.
    static std::vector<Entry> Read(std::string_view file = "sounds/library.json");

    // One prefab per entry, named as the sound: its audio source takes the registered clip of that
    // name (registering a silent one of the entry's length when there is none) and the mixer group
    // named `output` of `mixer`, when given.
    static void RegisterPrefabs(const std::vector<Entry>& entries,
                                std::shared_ptr<engine::AudioMixer> mixer = nullptr);

    // "SoundCollection" below `parent` with one source per entry; the prefabs must be registered.
    static SoundCollection* Build(engine::Transform* parent, const std::vector<Entry>& entries);
};
