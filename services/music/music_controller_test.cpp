// The music controller on its own object: the stem step and the volumes it gives each source, the choice
// of a random stem song, music switched off, looping, tracks in step, the loaded songs themselves, and
// no allocation per frame while music plays. This file also links the counting allocator into the
// services tests.
#include "services/music/music_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/assets.h"
#include "engine/math/random.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace Quorvin::Orvex::Core::Audio::Music {
namespace {

// A clip of `seconds` of a constant level, so that a track can be told from silence.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    // One sample per millisecond, so 2.0 seconds make 2000 samples and lengths in seconds turn
    // into whole sample counts.
    auto clip = engine::AudioClip::Create(name, static_cast<int>(seconds * 1000.0f), 1, 1000);
    std::fill(clip->data().begin(), clip->data().end(), 0.5f);
    return clip;
}

// The local volumes differ on purpose: 0.5 for the menu song, 1.0 for the other and 0.8 for every
// stem song. A volume composed with the wrong song's factor therefore shows up in the expected
// products.
MusicData MakeData(int stemSongs, int tracksEach = 4, float seconds = 2.0f) {
    MusicData data;
    data.songs.push_back({0.5f, Clip("menu", 3.0f)});
    data.songs.push_back({1.0f, Clip("other", 1.0f)});
    for (int s = 0; s < stemSongs; ++s) {
        StemSong song;
        song.name = "song" + std::to_string(s);
        song.localVolume = 0.8f;
        for (int t = 0; t < tracksEach; ++t)
            song.tracks.push_back(Clip(song.name + "/" + std::to_string(t), seconds));
        data.stemSongs.push_back(std::move(song));
    }
    return data;
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(world.dataDir() + "/prefs.json");
        // With no core instance, MusicOn reads the stored preference directly, so a test can
        // switch music with Prefs::SetInt alone.
        CoreMachine::ResetStatics();
        // A fixed seed makes the random stem draws the same on every run.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        // The controller goes first, while the world that holds its player object still exists,
        // since its destructor reaches for the sensor there.
        controller.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }
    // The controller keeps a pointer to data, which is why data is a member of the fixture and not
    // a local here. Tests may change its fields after this call and the controller sees the
    // change.
    Controller& Make(int stemSongs, int tracksEach = 4, float seconds = 2.0f) {
        data = MakeData(stemSongs, tracksEach, seconds);
        controller = std::make_unique<Controller>(&data);
        return *controller;
    }
    engine::AudioSource& Track(int i) { return *controller->tracks[static_cast<size_t>(i)].Get(); }

    engine::testing::World world;
    MusicData data;
    std::unique_ptr<Controller> controller;
};

TEST_F(MusicTest, StemStepIsClampedAndOpensTracksInOrder) {
    Controller& m = Make(3);
    ASSERT_EQ(m.TrackAmount(), 4);
    m.PlayStem(1, true, false, 0.0f);
    EXPECT_EQ(m.StemStep(), 1);  // a new song starts with track 0 alone
    struct Case {
        int set, stored;
    };
    // The values run past both ends: -1 is stored as 0 with every track silent, and 6 as 4 with
    // every track open. Step 3 leaves tracks 0 to 2 at 0.8 and track 3 at 0.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{6, 4}}) {
        m.SetStemStep(c.set);
        EXPECT_EQ(m.StemStep(), c.stored) << c.set;
        EXPECT_EQ(data.lastStemStep, c.stored);
        for (int i = 0; i < 4; ++i) {
            const float expected = i < c.stored ? 0.8f : 0.0f;  // global 1 × local 0.8 × track
            EXPECT_FLOAT_EQ(Track(i).volume, expected) << "step " << c.set << " track " << i;
        }
    }
}

TEST_F(MusicTest, VolumeComposesGlobalLocalAndTrack) {
    Controller& m = Make(3);
    m.SetVolume(0.5f);  // nothing plays: only remembered
    m.PlayNormal(0, false);
    EXPECT_FLOAT_EQ(m.trackNormal->volume, 0.25f);  // 0.5 local × 0.5 global
    m.SetVolume(1.0f);
    EXPECT_FLOAT_EQ(m.trackNormal->volume, 0.5f);

    // Not forced, yet it starts while the menu song sounds: PlayStem's guard looks at the first
    // stem source, not at the normal one.
    m.PlayStem(2, false, false, 0.0f);
    EXPECT_FALSE(m.trackNormal->isPlaying());  // a stem song stops the normal song
    EXPECT_EQ(m.IndexPlayingNormal(), Controller::NoNormal);
    m.SetStemStep(2);
    // The ad fade: down to nothing and back, without restarting a track.
    m.SetVolume(0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Track(i).volume, 0.0f);
    // Half a second of silence. The position must move on during it but not jump when the volume
    // returns, which would betray a restart.
    world.Step(30, 1.0f / 60.0f);
    const float position = Track(0).time();
    m.SetVolume(1.0f);
    EXPECT_FLOAT_EQ(Track(0).volume, 0.8f);
    EXPECT_FLOAT_EQ(Track(1).volume, 0.8f);
    EXPECT_FLOAT_EQ(Track(2).volume, 0.0f);
    EXPECT_FLOAT_EQ(Track(0).time(), position);

    // Needs no force either, because PlayStem stopped the normal source. The stem sources must
    // then all be silent, including those whose volume was already 0.
    m.PlayNormal(0, false);
    EXPECT_EQ(m.IndexPlayingStem(), Controller::NoStem);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Track(i).isPlaying());
}

TEST_F(MusicTest, RandomStemSongsComeFromOneUpAndAvoidThePlayingOne) {
    Controller& m = Make(3);
    std::set<int> chosen;
    // The first pass starts from NoStem and has nothing to avoid. After that, songs 1 and 2 have
    // to alternate, so both end up in the set.
    for (int i = 0; i < 40; ++i) {
        const int before = m.IndexPlayingStem();
        m.PlayStem(-1, true, false, 0.0f);
        EXPECT_NE(m.IndexPlayingStem(), 0);
        if (before >= 1) {
            EXPECT_NE(m.IndexPlayingStem(), before);
        }  // the other of 1 and 2
        chosen.insert(m.IndexPlayingStem());
    }
    EXPECT_EQ(chosen, (std::set<int>{1, 2}));
}

TEST_F(MusicTest, RandomStemSongsWithFewerThanThreeAndBadIndexes) {
    struct Case {
        int songs, index, playing;
        bool logged;
    };
    // In order: two songs leave only song 1 to draw; one song falls back to 0; none gives index
    // -1, which is logged; 3 is the first index past the end of three songs, and 99 lies far
    // beyond it.
    for (const Case c : {Case{2, -1, 1, false}, Case{1, -1, 0, false}, Case{0, -1, Controller::NoStem, true},
                         Case{3, 3, Controller::NoStem, true}, Case{3, 99, Controller::NoStem, true}}) {
        controller.reset();
        // A new capture for each case, so a message logged by one case cannot satisfy the next.
        engine::LogCapture log;
        Controller& m = Make(c.songs);
        data.lastStemEnergyBuffer = 5;
        // The same 5 comes back whether the song starts or the index is refused, so the caller's
        // count never depends on the music.
        EXPECT_EQ(m.PlayStem(c.index, true, false, 0.0f), 5);
        EXPECT_EQ(m.IndexPlayingStem(), c.playing) << c.songs << " " << c.index;
        EXPECT_EQ(log.Contains("Stem index was higher than available stem songs.\n"), c.logged);
    }
    engine::LogCapture log;
    Controller& m = Make(3);
    // The data holds two normal songs, so 5 is out of range, and forcing does not get round the
    // check.
    m.PlayNormal(5, true);
    EXPECT_EQ(m.IndexPlayingNormal(), Controller::NoNormal);
    EXPECT_TRUE(log.Contains("Song index was higher than available songs.\n5\n"));
}

TEST_F(MusicTest, MusicOffMakesEveryPlayANoOp) {
    Controller& m = Make(3);
    engine::Prefs::SetInt(Settings::Controller::MusicKey, 0);
    data.lastStemEnergyBuffer = 3;
    // Forcing overrides a song that is playing, not the player's choice to have music off.
    m.PlayNormal(0, true);
    EXPECT_EQ(m.IndexPlayingNormal(), Controller::NoNormal);
    EXPECT_EQ(m.PlayStem(1, true, false, 0.0f), 3);
    EXPECT_EQ(m.IndexPlayingStem(), Controller::NoStem);
    EXPECT_FALSE(m.trackNormal->isPlaying());
    // The same controller plays again at once, because the setting is read on each call and not
    // kept.
    engine::Prefs::SetInt(Settings::Controller::MusicKey, 1);
    m.PlayNormal(0, false);
    EXPECT_TRUE(m.trackNormal->isPlaying());
}

TEST_F(MusicTest, PlayingSongsAreNotRestartedUnlessForced) {
    Controller& m = Make(3);
    m.PlayNormal(0, false);
    // Thirty frames are half a second, well inside the three-second menu song. A position above
    // 0.4 afterwards shows that the refused call did not restart it.
    world.Step(30, 1.0f / 60.0f);
    m.PlayNormal(1, false);
    EXPECT_EQ(m.IndexPlayingNormal(), 0);
    EXPECT_GT(m.trackNormal->time(), 0.4f);
    m.PlayStem(1, false, false, 0.0f);
    world.Step(30, 1.0f / 60.0f);
    // Refused because song 1 is sounding on the first stem source; the forced call below replaces
    // it and starts from 0.
    m.PlayStem(2, false, false, 0.0f);
    EXPECT_EQ(m.IndexPlayingStem(), 1);
    m.PlayStem(2, true, false, 0.0f);
    EXPECT_EQ(m.IndexPlayingStem(), 2);
    EXPECT_FLOAT_EQ(Track(0).time(), 0.0f);
}

TEST_F(MusicTest, TracksStartTogetherAfterTheDelayAndStayInStep) {
    Controller& m = Make(3, 4, 2.0f);
    m.PlayStem(1, true, false, 2.92f);
    EXPECT_TRUE(Track(0).isPlaying());  // waiting out the delay counts as playing
    // 120 frames make 2 seconds, still inside the 2.92 second delay. Another 60 reach 3 seconds,
    // about 0.08 past the start.
    world.Step(120, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Track(0).time(), 0.0f);
    world.Step(60, 1.0f / 60.0f);
    EXPECT_GT(Track(0).time(), 0.0f);
    // Over several loops and step changes every track keeps the same position.
    for (int f = 0; f < 600; ++f) {
        // The step goes 0, 1, 2, 3, 4, 0, 1 over the 600 frames, which cover five loops of a
        // two-second song. Silent tracks must keep running, or they would be out of step when
        // opened.
        if (f % 97 == 0) m.SetStemStep((f / 97) % 5);
        world.Step(1, 1.0f / 60.0f);
        for (int i = 1; i < 4; ++i) ASSERT_FLOAT_EQ(Track(i).time(), Track(0).time()) << f;
        ASSERT_TRUE(Track(0).isPlaying());
        // Sense has to store the position in every frame, since a continued run resumes from this
        // value.
        ASSERT_FLOAT_EQ(data.elapsedStemSongTime, Track(0).time());
    }
}

TEST_F(MusicTest, StoppedSongsRestartOnTheNextFrameWithTheSameTracks) {
    Controller& m = Make(3);
    m.PlayStem(1, true, false, 0.0f);
    m.SetStemStep(3);
    world.Step(10, 1.0f / 60.0f);
    // Stopping the sources directly leaves indexPlayingStem at 1, which Sense takes as a song to
    // restart. StopStem would clear the index and the song would stay off.
    for (int i = 0; i < 4; ++i) Track(i).Stop();  // as when the sources play out
    world.Step(1, 1.0f / 60.0f);
    EXPECT_TRUE(Track(0).isPlaying());
    EXPECT_EQ(m.IndexPlayingStem(), 1);
    EXPECT_EQ(m.StemStep(), 3);
    EXPECT_FLOAT_EQ(Track(2).volume, 0.8f);
    EXPECT_FLOAT_EQ(Track(3).volume, 0.0f);

    // The menu song loops; another normal song plays once.
    m.PlayNormal(0, true);
    EXPECT_TRUE(m.trackNormal->loop);
    m.trackNormal->Stop();
    world.Step(1, 1.0f / 60.0f);
    EXPECT_TRUE(m.trackNormal->isPlaying());
    m.PlayNormal(1, true);
    // Eighty frames are about 1.33 seconds, past the end of the one-second song. Its index stays 1
    // although it is silent, as Sense revives song 0 only.
    world.Step(80, 1.0f / 60.0f);
    EXPECT_FALSE(m.trackNormal->isPlaying());
    EXPECT_EQ(m.IndexPlayingNormal(), 1);
}

TEST_F(MusicTest, ContinuingPicksUpThePositionWithEveryTrack) {
    Controller& m = Make(3);
    // Stands in for a position stored by an earlier run; it must lie within the two-second tracks.
    data.elapsedStemSongTime = 1.25f;
    m.PlayStem(2, true, true, 0.0f);
    EXPECT_EQ(m.StemStep(), 4);
    EXPECT_FLOAT_EQ(Track(3).time(), 1.25f);
    // NextIndexStem only moves the index, so these two calls change no source.
    EXPECT_EQ(m.NextIndexStem(), 0);  // after the last song, the first
    EXPECT_EQ(m.NextIndexStem(), 1);
}

TEST_F(MusicTest, TracksOfUnequalLengthAreLogged) {
    engine::LogCapture log;
    // Make is not used here, because the lengths are checked in the constructor and the short
    // track has to be in place before it runs.
    data = MakeData(2);
    data.stemSongs[1].tracks[2] = Clip("short", 1.0f);
    controller = std::make_unique<Controller>(&data);
    EXPECT_TRUE(log.Contains("Index: 2, in StemSong: 1 is invalid length\n"));
    // Exactly one line: track 2 has 1000 samples against 2000 in track 0, and the other tracks
    // match.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
}

// The game's own songs: every stem song's tracks are exactly as long as each other, sound, differ, and
// run on across the loop point without a jump.
TEST_F(MusicTest, TheAuthoredSongsAreEqualLengthStemsThatLoop) {
    RegisterLoaders();
    // Loads the songs afresh, so that no clip already has samples from earlier use when the
    // emptiness check below runs.
    engine::Assets::Clear();
    MusicData* music = engine::Assets::Load<MusicData>("MusicData");
    ASSERT_NE(music, nullptr);
    ASSERT_GE(music->songs.size(), 1u);
    // Song 0 is never drawn at random when there are two or more, so three songs are the least
    // that let PlayStem avoid a repeat.
    ASSERT_GE(music->stemSongs.size(), 3u);
    EXPECT_EQ(music->stemStepOnEnergy, 7);
    EXPECT_EQ(music->stemStepSound, "BatteryIncrease");
    // Root mean square as a measure of loudness: silence gives 0, and a constant level of 0.5
    // gives 0.5.
    auto rms = [](const std::vector<float>& v) {
        double sum = 0.0;
        for (float x : v) sum += static_cast<double>(x) * x;
        return std::sqrt(sum / static_cast<double>(v.size()));
    };
    for (const StemSong& song : music->stemSongs) {
        // The controller takes its step range from the first stem song, so a song with more tracks
        // could never open them all.
        ASSERT_EQ(song.tracks.size(), music->stemSongs[0].tracks.size()) << song.name;
        for (size_t t = 0; t < song.tracks.size(); ++t) {
            auto& clip = *song.tracks[t];
            EXPECT_TRUE(clip.data().empty());  // nothing is synthesised before it sounds
            // This call fills the data, so it must come after the emptiness check and before
            // everything that reads the samples.
            clip.Samples();
            EXPECT_EQ(static_cast<int>(clip.data().size()), clip.samples());
            EXPECT_EQ(clip.samples(), song.tracks[0]->samples()) << song.name << " " << t;
            EXPECT_GT(rms(clip.data()), 0.02) << song.name << " " << t;
            if (t > 0) {
                // The previous track was filled in the pass before, so two real waves are
                // compared. Only neighbouring tracks are checked against each other.
                EXPECT_NE(clip.data(), song.tracks[t - 1]->data());
            }
            // Across the seam the wave moves no more than it does elsewhere.
            const auto& d = clip.data();
            EXPECT_LT(std::abs(d.front() - d.back()), 0.5f) << song.name << " " << t;
        }
    }
    EXPECT_GT(rms(music->songs[0].track->Samples()), 0.02);
}

TEST_F(MusicTest, NoAllocationPerFrameWhileMusicPlays) {
    if (!engine::testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    Controller& m = Make(3, 4, 1.0f);
    m.PlayStem(1, true, false, 0.0f);
    // A second and a half of one-second tracks, so anything allocated at the start or at the first
    // wrap falls outside the counted frames.
    world.Step(90, 1.0f / 60.0f);  // past a loop
    for (int f = 0; f < 300; ++f) {
        engine::testing::AllocationCounter counter;
        // The steps run 1, 2, 3, 4, 1, 2, one every 50 frames, so step changes and the volume
        // change at frame 150 are held to zero allocations too.
        if (f % 50 == 0) m.SetStemStep(1 + f / 50 % 4);
        if (f == 150) m.SetVolume(0.3f);
        world.Step(1, 1.0f / 60.0f);
        ASSERT_EQ(counter.count(), 0) << "frame " << f;
    }
    m.PlayNormal(0, true);
    // A few frames for the newly started menu song to settle before counting. The 240 that follow
    // last 4 seconds, longer than the three-second song.
    world.Step(5, 1.0f / 60.0f);
    engine::testing::AllocationCounter counter;
    world.Step(240, 1.0f / 60.0f);  // past the menu song's loop
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Audio::Music
