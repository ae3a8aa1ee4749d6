// Audio.Music.Controller: the game's music on a persistent object "MusicPlayer" of its own. Menus play a
// normal song on one source; runs play a stem song, its tracks on parallel sources started together and
// mixed by per-track volumes, and raise the number of audible tracks (the stem step) as the player
// collects energy. MusicSensor keeps songs looping. Built by the core when it wakes.
//
// Sections: controller · sensor
#pragma once

#include <cstdint>
#include <vector>

#include "data/music/music_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Quorvin::Orvex::Core::Audio::Music {

class MusicSensor;

class Controller {
public:
    static constexpr int32_t NoNormal = -1;
    static constexpr int32_t NoStem = -2;
    // Random draws that try to avoid the stem song already playing.
    static constexpr int RandomStemDraws = 25;

    // With the music data linked in the core's data.
    Controller();
    // With a data asset of its own (tests).
    explicit Controller(MusicData* musicData);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    engine::Ref<engine::GameObject> playerObject;
    engine::Ref<engine::AudioSource> trackNormal;
    std::vector<engine::Ref<engine::AudioSource>> tracks;
    std::vector<float> tracksVolume;
    const StemSong* currentStemSong = nullptr;
    engine::Ref<MusicSensor> sensor;
    MusicData* data = nullptr;
    float globalMusicVolume = 1.0f;
    int32_t indexPlayingNormal = NoNormal;
    int32_t indexPlayingStem = NoStem;

    // Normal song `index` (negative: a random one); nothing while music is off, or while a song plays
    // unless forced. Stops the stem song.
    void PlayNormal(int32_t index, bool forced);
    // Stem song `index` (negative: a random one of songs 1 and up) after delaySeconds, continuing from
    // the stored play position and full step or from the start with one audible track. Gives the data's
    // lastStemEnergyBuffer, the run's starting pickup count.
    int32_t PlayStem(int32_t index, bool forced, bool isContinuing, float delaySeconds);
    // Restarts the current stem song (isRepeating) or starts the next one, at once, with the current
    // track volumes.
    void PlayStemListNext(bool isRepeating);
    void StopNormal();
    void StopStem();
    void StopAll();

    // The global music volume; the ad routines fade it to 0 and back.
    float Volume() const { return globalMusicVolume; }
    void SetVolume(float value);
    // The number of audible stem tracks, in [0, TrackAmount].
    int32_t StemStep() const;
    void SetStemStep(int32_t value);
    void SetTrackVolume(int32_t index, float trackVolume);
    float Track0() const { return TrackVolume(0); }
    float Track1() const { return TrackVolume(1); }
    float Track2() const { return TrackVolume(2); }
    float Track3() const { return TrackVolume(3); }
    void SetTrack0(float v) { SetTrackVolume(0, v); }
    void SetTrack1(float v) { SetTrackVolume(1, v); }
    void SetTrack2(float v) { SetTrackVolume(2, v); }
    void SetTrack3(float v) { SetTrackVolume(3, v); }

    // The track count of currentStemSong.
    int32_t TrackAmount() const;
    int32_t IndexPlayingNormal() const { return indexPlayingNormal; }
    int32_t IndexPlayingStem() const { return indexPlayingStem; }
    // Advances indexPlayingStem by one, wrapping to 0 after the last stem song.
    int32_t NextIndexStem();
    void UpdateStemTime();

    // The sensor's frame: loops the stem song and the menu song, follows the stem play position.
    void Sense();

private:
    void Build();
    float TrackVolume(int32_t index) const;
    const StemSong* PlayingStem() const;
    // Every stem source that has a track of `song` gets its clip, position and volume, and starts.
    void StartStemSources(const StemSong& song, float position, float delaySeconds);
    bool MusicOn() const;
};

// Each frame: keeps the stem song and the menu song looping.
class MusicSensor final : public engine::Behaviour {
public:
    Controller* controller = nullptr;
    engine::Ref<engine::AudioSource> trackNormal;
    std::vector<engine::Ref<engine::AudioSource>> tracks;

    void Update() override;
};

}  // namespace Quorvin::Orvex::Core::Audio::Music
