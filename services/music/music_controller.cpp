/*
 * Plays one normal song or one stem song at a time: starting either kind stops the other first.
 * The constructor builds the player object, its sources and a sensor, and after that control comes
 * from two sides, callers that start, stop and mix songs, and the sensor's frame, which calls
 * Sense. indexPlayingNormal and indexPlayingStem say what should be sounding, and Sense restarts a
 * looping song whose source has fallen silent while its index is still set. The stem step, play
 * position and energy buffer live in MusicData, so they outlast a single play. A source's volume
 * is the product of global, song and, for stems, track volume.
 */
#include "services/music/music_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/math/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Core::Audio::Music {

// --- controller -------------------------------------------------------------------------------------------

Controller::Controller() : Controller(CoreMachine::Data() ? CoreMachine::Data()->Music() : nullptr) {}

// The data is borrowed and must outlive the controller. It may be null: the sources for stem
// tracks are then not made and the play calls do nothing.
Controller::Controller(MusicData* musicData) : data(musicData) {
    Build();
}

// The player object is not destroyed here and survives scene changes, so its sensor can still get
// frames. Clearing the back pointer keeps MusicSensor::Update from calling into a destroyed
// controller.
Controller::~Controller() {
    if (MusicSensor* s = sensor.Get()) s->controller = nullptr;
}

void Controller::Build() {
    engine::GameObject* object = engine::GameObject::Create("MusicPlayer");
    engine::SceneManager::DontDestroyOnLoad(object);
    playerObject = object;
    engine::AudioMixerGroup* group = nullptr;
    // Without a core or a mixer the group stays null, and the sources are still made.
    if (CoreMachine* core = CoreMachine::instance(); core != nullptr && core->mixer)
        group = core->mixer->FindGroup("Music");

    engine::AudioSource* normal = object->AddComponent<engine::AudioSource>();
    normal->priority = 0;
    normal->playOnAwake = false;
    normal->ignoreListenerPause = true;
    normal->ignoreListenerVolume = true;
    normal->outputAudioMixerGroup = group;
    trackNormal = normal;

    // This points into the data's vector, so stemSongs must not be resized or replaced while the
    // controller is in use. Build picks the first song, and TrackAmount measures the step range by
    // it.
    currentStemSong = data != nullptr && !data->stemSongs.empty() ? &data->stemSongs[0] : nullptr;
    // One source per track of the widest stem song, so no song has a track without a source.
    size_t count = 0;
    if (data != nullptr)
        for (const StemSong& song : data->stemSongs) count = std::max(count, song.tracks.size());
    for (size_t i = 0; i < count; ++i) {
        engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = group;
        tracks.push_back(source);
        tracksVolume.push_back(1.0f);
    }

    MusicSensor* s = object->AddComponent<MusicSensor>();
    s->controller = this;
    s->trackNormal = trackNormal;
    s->tracks = tracks;
    sensor = s;

    if (data == nullptr) return;
    // Each track is compared with track 0 of its song, and a missing track counts as 0 samples. A
    // mismatch is only logged and the song stays playable, but tracks of different lengths would
    // loop at different moments and drift apart.
    for (size_t song = 0; song < data->stemSongs.size(); ++song) {
        const auto& songTracks = data->stemSongs[song].tracks;
        for (size_t t = 1; t < songTracks.size(); ++t) {
            const int first = songTracks[0] ? songTracks[0]->samples() : 0;
            const int here = songTracks[t] ? songTracks[t]->samples() : 0;
            if (first != here)
                engine::Debug::Log(fmt::format("Index: {0}, in StemSong: {1} is invalid length\n", t, song));
        }
    }
}

bool Controller::MusicOn() const {
    // Before the core runs (tools, tests) the stored choice is read directly.
    if (!CoreMachine::instance())
        return engine::Prefs::GetInt(Settings::Controller::MusicKey,
                                     Settings::Controller::DefaultMusicValue) > 0;
    // With a core but no settings yet, music counts as on.
    Settings::Controller* settings = CoreMachine::Settings();
    return settings == nullptr || settings->Music();
}

// Null for NoStem as well as for an index outside the data, so callers need only one check before
// they read the song's volume.
const StemSong* Controller::PlayingStem() const {
    if (data == nullptr || indexPlayingStem < 0 ||
        indexPlayingStem >= static_cast<int32_t>(data->stemSongs.size()))
        return nullptr;
    return &data->stemSongs[static_cast<size_t>(indexPlayingStem)];
}

void Controller::PlayNormal(int32_t index, bool forced) {
    if (!MusicOn()) return;
    engine::AudioSource* normal = trackNormal.Get();
    if (normal == nullptr || data == nullptr) return;
    if (!forced && normal->isPlaying()) return;
    const int32_t count = static_cast<int32_t>(data->songs.size());
    // The upper bound is exclusive: with two songs the draw gives 0 or 1. With no songs the index
    // stays negative and is caught by the check below.
    if (index < 0 && count > 0) index = engine::Random::Range(0, count);
    if (index < 0 || index >= count) {
        engine::Debug::Log(fmt::format("Song index was higher than available songs.\n{0}\n", index));
        return;
    }
    // This comes after every early return, so a refused or invalid request leaves the running stem
    // song alone.
    StopStem();
    const NormalSong& song = data->songs[static_cast<size_t>(index)];
    normal->SetClip(song.track);
    // The menu song loops (without a gap between its end and its start); other songs play once.
    normal->loop = index == 0;
    normal->volume = globalMusicVolume * song.localVolume;
    normal->SetTime(0.0f);
    normal->Play();
    indexPlayingNormal = index;
}

int32_t Controller::PlayStem(int32_t index, bool forced, bool isContinuing, float delaySeconds) {
    if (data == nullptr) return 0;
    // The energy buffer is returned even when nothing starts, so a run gets its starting count
    // with music off too.
    if (!MusicOn()) return data->lastStemEnergyBuffer;
    engine::AudioSource* first = tracks.empty() ? nullptr : tracks[0].Get();
    // A source waiting out its delay also counts as playing, so an unforced call cannot replace a
    // song that is about to start.
    if (!forced && first != nullptr && first->isPlaying()) return data->lastStemEnergyBuffer;
    const int32_t count = static_cast<int32_t>(data->stemSongs.size());
    if (index < 0) {
        if (count >= 2) {
            // Songs 1 and up are the story songs; try not to repeat the one playing.
            for (int draw = 0; draw < RandomStemDraws; ++draw) {
                // With three songs each draw is 1 or 2, so all 25 hit the playing one about once
                // in 33 million calls. With two songs only 1 can be drawn, and it may repeat.
                index = engine::Random::Range(1, count);
                if (index != indexPlayingStem) break;
            }
        } else {
            index = count - 1;  // the only song, or none
        }
    }
    if (index < 0 || index >= count) {
        engine::Debug::Log(fmt::format("Stem index was higher than available stem songs.\n{0}\n", index));
        return data->lastStemEnergyBuffer;
    }
    StopNormal();
    // Set before the volumes are applied, since SetTrackVolume looks up the playing song through
    // this index and does nothing without one.
    indexPlayingStem = index;
    float position = 0.0f;
    if (isContinuing) {
        data->lastStemStep = TrackAmount();
        position = data->elapsedStemSongTime;
    } else {
        data->lastStemStep = 1;
        data->elapsedStemSongTime = 0.0f;
    }
    StartStemSources(data->stemSongs[static_cast<size_t>(index)], position, delaySeconds);
    // The sources were just started with the track volumes of the previous song. This replaces
    // them within the same call: a fresh song gets 1, 0, 0, 0 for four tracks, a continued one 1
    // for all.
    SetStemStep(data->lastStemStep);
    return data->lastStemEnergyBuffer;
}

void Controller::StartStemSources(const StemSong& song, float position, float delaySeconds) {
    // Every source in the same frame with the same delay and position: the tracks stay in step.
    for (size_t i = 0; i < tracks.size(); ++i) {
        engine::AudioSource* source = tracks[i].Get();
        if (source == nullptr) continue;
        // A source left over from a wider song must be stopped, or its old track would sound along
        // with the new song.
        if (i >= song.tracks.size() || !song.tracks[i]) {
            source->Stop();
            continue;
        }
        source->SetClip(song.tracks[i]);
        source->Stop();
        // The tracks are of one length, so looping sources wrap together and without a gap; the
        // sensor restarts a song whose sources were stopped some other way.
        source->loop = true;
        source->SetTime(position);
        source->volume = tracksVolume[i] * globalMusicVolume * song.localVolume;
        if (delaySeconds > 0.0f)
            source->PlayDelayed(delaySeconds);
        else
            source->Play();
    }
}

// Unlike PlayStem, this leaves the stem step and track volumes alone, so a song restarted at step
// 3 comes back with three audible tracks. Repeating while nothing plays returns at the range
// check, because NoStem is negative.
void Controller::PlayStemListNext(bool isRepeating) {
    if (data == nullptr || data->stemSongs.empty()) return;
    const int32_t index = isRepeating ? indexPlayingStem : NextIndexStem();
    if (index < 0 || index >= static_cast<int32_t>(data->stemSongs.size())) return;
    indexPlayingStem = index;
    data->elapsedStemSongTime = 0.0f;
    StartStemSources(data->stemSongs[static_cast<size_t>(index)], 0.0f, 0.0f);
}

void Controller::StopNormal() {
    if (engine::AudioSource* normal = trackNormal.Get()) normal->Stop();
    // Clearing the index is what makes the stop last: Sense restarts the menu song while its index
    // is still 0. StopStem clears its own index for the same reason.
    indexPlayingNormal = NoNormal;
}

void Controller::StopStem() {
    for (const auto& ref : tracks)
        if (engine::AudioSource* source = ref.Get()) source->Stop();
    indexPlayingStem = NoStem;
}

void Controller::StopAll() {
    StopNormal();
    StopStem();
}

// Only volumes change, so a fade to 0 and back keeps every play position. With nothing playing the
// value is kept and applied when the next song starts.
void Controller::SetVolume(float value) {
    globalMusicVolume = value;
    if (engine::AudioSource* normal = trackNormal.Get();
        normal != nullptr && data != nullptr && indexPlayingNormal >= 0 &&
        indexPlayingNormal < static_cast<int32_t>(data->songs.size()))
        normal->volume = data->songs[static_cast<size_t>(indexPlayingNormal)].localVolume * value;
    const StemSong* song = PlayingStem();
    const float local = song != nullptr ? song->localVolume : 1.0f;
    for (size_t i = 0; i < tracks.size(); ++i)
        if (engine::AudioSource* source = tracks[i].Get()) source->volume = local * value * tracksVolume[i];
}

int32_t Controller::StemStep() const {
    return data != nullptr ? data->lastStemStep : 1;
}

// Tracks open in order from 0. With four tracks, step 3 sets volumes 1, 1, 1, 0, while -1 is
// stored as 0 and 6 as 4. With no stem song playing only the step is stored, not the track
// volumes.
void Controller::SetStemStep(int32_t value) {
    const int32_t amount = TrackAmount();
    const int32_t step = std::clamp(value, 0, amount);
    for (int32_t i = 0; i < amount; ++i) SetTrackVolume(i, i < step ? 1.0f : 0.0f);
    if (data != nullptr) data->lastStemStep = step;
}

void Controller::SetTrackVolume(int32_t index, float trackVolume) {
    const StemSong* song = PlayingStem();
    if (song == nullptr || index < 0 || index >= static_cast<int32_t>(tracks.size())) return;
    tracksVolume[static_cast<size_t>(index)] = std::clamp(trackVolume, 0.0f, 1.0f);
    if (engine::AudioSource* source = tracks[static_cast<size_t>(index)].Get())
        source->volume = globalMusicVolume * tracksVolume[static_cast<size_t>(index)] * song->localVolume;
}

float Controller::TrackVolume(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(tracksVolume.size())
               ? tracksVolume[static_cast<size_t>(index)]
               : 0.0f;
}

int32_t Controller::TrackAmount() const {
    return currentStemSong != nullptr
               ? static_cast<int32_t>(std::min(currentStemSong->tracks.size(), tracks.size()))
               : 0;
}

// Moves the index without starting a source. With three songs, 2 is followed by 0.
int32_t Controller::NextIndexStem() {
    const int32_t count = data != nullptr ? static_cast<int32_t>(data->stemSongs.size()) : 0;
    indexPlayingStem = indexPlayingStem + 1 >= count ? 0 : indexPlayingStem + 1;
    return indexPlayingStem;
}

// The stored position is what PlayStem resumes from when it continues. Track 0 stands for all,
// since they run in step.
void Controller::UpdateStemTime() {
    if (data == nullptr || tracks.empty()) return;
    if (engine::AudioSource* first = tracks[0].Get()) data->elapsedStemSongTime = first->time();
}

// A set index with a silent first source means the song ended or was stopped from outside, so it
// starts again from the beginning. Of the normal songs only number 0 is revived; others end for
// good, though their index stays set.
void Controller::Sense() {
    engine::AudioSource* first = tracks.empty() ? nullptr : tracks[0].Get();
    const bool stemPlaying = first != nullptr && first->isPlaying();
    if (indexPlayingStem >= 0 && !stemPlaying) PlayStemListNext(true);
    engine::AudioSource* normal = trackNormal.Get();
    if (indexPlayingNormal == 0 && normal != nullptr && !normal->isPlaying()) PlayNormal(0, false);
    // Asked again instead of reusing stemPlaying, because the restart above may have set the
    // source going in this same frame.
    if (first != nullptr && first->isPlaying()) UpdateStemTime();
}

// --- sensor -----------------------------------------------------------------------------------------------

void MusicSensor::Update() {
    if (controller != nullptr) controller->Sense();
}

}  // namespace Quorvin::Orvex::Core::Audio::Music
