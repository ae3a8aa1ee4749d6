// MusicData: the songs of the menus and the stem songs of the runs, with the stem-step rules the run
// states read. Loaded from content/music/; linked from the core's data asset. Each song is authored as
// a tempo, a bar count and parts playing step patterns (engine/audio/synth.h) and rendered to samples
// when it loads, so the tracks of a stem song are of exactly equal length and loop without a gap.
//
// MusicData.json: {"stemStepOnEnergy": 7, "stemStepSound": "BatteryIncrease",
//   "songs": [{"localVolume": 1, "track": CLIP}],
//   "stemSongs": [{"name": "...", "localVolume": 1, "tempo": 120, "bars": 4, "tracks": [CLIP, ...]}]}
// CLIP: {"name": "...", "parts": [{"instrument": "kick"|"snare"|"hat"|"bass"|"pluck"|"pad"|"lead",
//   "gain": 1, "root": "C3", "pattern": "C3 - . x ..."}]}; a normal song's CLIP carries its own
//   "tempo" and "bars".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Quorvin::Orvex::Core::Audio::Music {

struct NormalSong {
    float localVolume = 1.0f;
    std::shared_ptr<engine::AudioClip> track;
};

struct StemSong {
    std::string name = "Song Name";
    float localVolume = 1.0f;
    // Of equal length.
    std::vector<std::shared_ptr<engine::AudioClip>> tracks;
};

struct MusicData {
    static constexpr std::string_view Folder = "music";

    // ---- authored ----
    int32_t stemStepOnEnergy = 7;  // energy pickups per stem step up
    std::string stemStepSound = "BatteryIncrease";
    std::vector<NormalSong> songs;    // song 0: the menu song
    std::vector<StemSong> stemSongs;  // song 0: the daily challenge's; 1 and up: drawn for story levels

    // ---- run time, for the app's run, not saved ----
    float elapsedStemSongTime = 0.0f;
    int32_t lastStemStep = 1;
    int32_t lastStemEnergyBuffer = 0;
};

// Registers the loader of MusicData with engine::Assets.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Audio::Music
