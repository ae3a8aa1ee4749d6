/*
 * Turns the music JSON into a MusicData whose tracks are clips that produce their samples on
 * demand. Load walks the two song lists, Timing checks the tempo and bar count, and RenderClip
 * checks each part and builds the clip. A normal song takes its timing from its own track, while
 * the tracks of a stem song share one. RegisterLoaders must run before a MusicData is requested
 * from engine::Assets.
 */
#include "data/music/music_data.h"

#include "engine/assets/assets.h"
#include "engine/audio/synth.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Audio::Music {

namespace {

// A clip rendered from its parts at the song's timing, registered under its name.
std::shared_ptr<engine::AudioClip> RenderClip(const engine::JsonView& clip,
                                              const engine::synth::SongTiming& timing) {
    std::vector<engine::synth::Part> parts;
    engine::JsonView list = clip.Member("parts");
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::JsonView p = list.Element(i);
        engine::synth::Part part;
        // The parsed instrument goes straight into the part; a false result means that the name is
        // unknown.
        if (!engine::synth::ParseInstrument(p.String("instrument"), part.instrument))
            p.Member("instrument").Fail("expected kick, snare, hat, bass, pluck, pad or lead");
        // The part's own value is passed as the fallback, so an absent key keeps the default of
        // synth::Part.
        part.gain = p.Float("gain", part.gain);
        part.root = p.String("root", part.root);
        // Only the success of the lookup matters here: the frequency is dropped and the part keeps
        // the note's name.
        double hz = 0.0;
        if (!engine::synth::NoteFrequency(part.root, hz)) p.Member("root").Fail("expected a note such as C3");
        part.pattern = p.String("pattern");
        std::string error;
        if (!engine::synth::CheckPattern(part.pattern, &error)) p.Member("pattern").Fail(error);
        parts.push_back(std::move(part));
    }
    // The length is known now; the samples are made when the track first sounds.
    auto out = engine::AudioClip::CreateGenerated(
        clip.String("name"), timing.Frames(), 1, timing.rate,
        [timing, parts = std::move(parts)] { return *engine::synth::RenderTrack(timing, parts); });
    // Registered before it is returned, so the clip can be found by name as well as through the
    // song that holds it.
    engine::AudioClip::Register(out);
    return out;
}

engine::synth::SongTiming Timing(const engine::JsonView& v) {
    engine::synth::SongTiming timing;
    timing.tempo = v.Float("tempo");
    timing.bars = v.Int("bars");
    // Written as a negated comparison so that a NaN is rejected together with 0 and negative
    // values.
    if (!(timing.tempo > 0.0f)) v.Member("tempo").Fail("expected beats per minute above 0");
    if (timing.bars <= 0) v.Member("bars").Fail("expected 1 or more bars");
    return timing;
}

std::unique_ptr<MusicData> Load(const nlohmann::json& data, const std::string& source) {
    engine::JsonView v(data, source);
    auto p = std::make_unique<MusicData>();
    p->stemStepOnEnergy = v.Int("stemStepOnEnergy", p->stemStepOnEnergy);
    p->stemStepSound = v.String("stemStepSound", p->stemStepSound);
    if (v.Has("songs")) {
        engine::JsonView list = v.Member("songs");
        for (size_t i = 0; i < list.Size(); ++i) {
            engine::JsonView s = list.Element(i);
            NormalSong song;
            song.localVolume = s.Float("localVolume", 1.0f);
            engine::JsonView track = s.Member("track");
            song.track = RenderClip(track, Timing(track));
            p->songs.push_back(std::move(song));
        }
    }
    if (v.Has("stemSongs")) {
        engine::JsonView list = v.Member("stemSongs");
        for (size_t i = 0; i < list.Size(); ++i) {
            engine::JsonView s = list.Element(i);
            StemSong song;
            song.name = s.String("name", song.name);
            song.localVolume = s.Float("localVolume", 1.0f);
            // Read once and passed to each track, which gives all clips of the song the same
            // Frames() and keeps the stems aligned.
            const engine::synth::SongTiming timing = Timing(s);
            engine::JsonView tracks = s.Member("tracks");
            for (size_t t = 0; t < tracks.Size(); ++t)
                song.tracks.push_back(RenderClip(tracks.Element(t), timing));
            p->stemSongs.push_back(std::move(song));
        }
    }
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<MusicData>(std::string(MusicData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Audio::Music
