// The replay recorder over the real MP4 recorder: clips decoded back (size, frame rate, length without
// the paused time, sound track), the split chain and its pending segment, the clip list and its
// preference, and the recording service's flag.
#include "services/video/video_recorder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/media/media.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/render/camera.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "services/video/recording_service.h"

namespace Quorvin::Orvex::Core::Video {
namespace {

namespace fs = std::filesystem;

class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        Recorder::ResetForTests();
        engine::Mp4Recorders::SetOutputFolder(world.dataDir() + "/recordings");
        engine::GameObject* object = engine::GameObject::Create("Recorder");
        camera = object->AddComponent<engine::Camera>();
        recorder = object->AddComponent<Recorder>();
        recorder->gameplayCamera = {camera};
    }
    ~RecorderTest() override {
        Recorder::ResetForTests();
        engine::Mp4Recorders::Reset();
        engine::Mp4Recorders::SetOutputFolder({});
    }
    // Lets the encoder threads finish and the completions arrive.
    void Settle() {
        engine::Mp4Recorders::WaitForEncoders();
        world.Step();
    }

    engine::testing::World world;
    engine::Camera* camera = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(RecorderTest, AClipIsARealMp4WithoutThePausedTime) {
    ClipRecordingService service;
    service.StartNewRecording(false);
    EXPECT_TRUE(service.IsCurrentlyRecording());
    world.StepSeconds(1.0f);
    service.PauseRecording();
    world.StepSeconds(2.0f);
    service.ResumeRecording();
    service.ResumeRecording();  // a second resume adds no second input
    world.StepSeconds(1.0f);
    service.StopRecording();
    EXPECT_FALSE(service.IsCurrentlyRecording());
    EXPECT_FALSE(Recorder::HasClipToShare());  // still being written
    Settle();
    ASSERT_EQ(Clip::clipPaths().size(), 1u);
    const std::string path = Recorder::GetSharePath();
    EXPECT_EQ(engine::Prefs::GetString(Clip::pathsSaveKey), path);
    EXPECT_TRUE(Recorder::HasClipToShare());
    engine::media::MediaInfo info;
    ASSERT_TRUE(engine::media::Probe(path, info));
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 1280);
    EXPECT_NEAR(info.frameRate, 30.0, 0.01);
    EXPECT_NEAR(info.duration, 2.0, 2.0 / 30.0);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.audioSampleRate, 44100);
    EXPECT_EQ(info.audioChannels, 1);
    if (engine::media::H264EncoderAvailable()) {
        EXPECT_EQ(info.videoCodec, "h264");
    }
    const engine::Mp4Settings& made = engine::Mp4Recorders::Created().back();
    EXPECT_EQ(made.bitRate, 5909760);
    EXPECT_EQ(made.keyFrameInterval, 3);
}

TEST_F(RecorderTest, SplitsListSegmentsInOrderAndTheShareIsTheSecondNewest) {
    Recorder::StartRecording(false);
    for (int i = 0; i < 3; ++i) {
        world.StepSeconds(0.5f);
        Recorder::StartRecording(true);
        // The next segment waits for the previous file: a split asked for meanwhile changes nothing.
        EXPECT_TRUE(Clip::activeClips().empty());
        Recorder::StartRecording(true);
        Settle();
        ASSERT_EQ(Clip::activeClips().size(), 1u);
    }
    world.StepSeconds(0.2f);
    Recorder::EndRecording();
    Settle();
    ASSERT_EQ(Clip::clipPaths().size(), 4u);
    EXPECT_EQ(Recorder::GetSharePath(), Clip::clipPaths()[2]);
    EXPECT_TRUE(world.log().Contains("target " + Clip::clipPaths()[2] + "\n"));
    EXPECT_TRUE(Clip::activeClips().empty());
    // A new recording deletes every file of the last one and the list.
    const std::vector<std::string> old = Clip::clipPaths();
    Recorder::StartRecording(false);
    for (const std::string& p : old) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_FALSE(engine::Prefs::HasKey(Clip::pathsSaveKey));
    EXPECT_EQ(Recorder::GetSharePath(), "");
}

TEST_F(RecorderTest, APendingSplitNeverRestartsAnEndedOrReplacedRecordingAndStartsPausedWhenPaused) {
    engine::Mp4Recorders::SetHoldFinishes(true);
    // Ended while the segment is written: no segment starts afterwards.
    Recorder::StartRecording(false);
    world.StepSeconds(0.3f);
    Recorder::StartRecording(true);
    Recorder::EndRecording();
    engine::Mp4Recorders::WaitForEncoders();
    engine::Mp4Recorders::ReleaseFinishes();
    EXPECT_TRUE(Clip::activeClips().empty());
    EXPECT_EQ(Clip::clipPaths().size(), 1u);

    // Paused while the segment is written: the next one starts paused and records after the resume.
    engine::Mp4Recorders::SetHoldFinishes(true);
    Recorder::StartRecording(false);
    world.StepSeconds(0.3f);
    Recorder::StartRecording(true);
    Recorder::PauseRecording();
    engine::Mp4Recorders::WaitForEncoders();
    engine::Mp4Recorders::ReleaseFinishes();
    ASSERT_EQ(Clip::activeClips().size(), 1u);
    EXPECT_TRUE(Clip::activeClips().front()->Paused());
    Recorder::ResumeRecording();
    EXPECT_FALSE(Clip::activeClips().front()->Paused());

    // Replaced while a segment is written: the old chain starts nothing next to the new recording.
    engine::Mp4Recorders::SetHoldFinishes(true);
    Recorder::StartRecording(true);
    Recorder::StartRecording(false);
    engine::Mp4Recorders::WaitForEncoders();
    engine::Mp4Recorders::ReleaseFinishes();
    EXPECT_EQ(Clip::activeClips().size(), 1u);
}

TEST_F(RecorderTest, CancelRemovesTheFileAndAFailedFinishIsReportedAndTheSplitGoesOn) {
    ClipRecordingService service;
    service.StartNewRecording(false);
    world.StepSeconds(0.2f);
    const std::string cancelled = Clip::activeClips().front()->Path();
    service.StartNewRecording(false);  // cancels the clip in progress
    Settle();
    EXPECT_FALSE(fs::exists(cancelled));

    engine::Mp4Recorders::FailNextFinish();
    world.StepSeconds(0.2f);
    service.StartNewRecording(true);
    Settle();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "was not written"));
    EXPECT_FALSE(service.LastFailure().empty());
    EXPECT_TRUE(Clip::finishingClips().empty());
    EXPECT_TRUE(Clip::clipPaths().empty());
    EXPECT_EQ(Clip::activeClips().size(), 1u);  // the recording goes on
    service.StopRecording();
    Settle();
    EXPECT_EQ(Clip::clipPaths().size(), 1u);
}

TEST_F(RecorderTest, WakingDeletesTheStoredClipsAndWarnsOfMissingOnes) {
    const std::string kept = world.dataDir() + "/clip_a.mp4";
    std::ofstream(kept) << "x";
    const std::string gone = world.dataDir() + "/clip_b.mp4";
    engine::Prefs::SetString(Clip::pathsSaveKey, kept + "," + gone);
    engine::GameObject::Create("Again")->AddComponent<Recorder>();
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "Tried to delete miissing file: " + gone));
    EXPECT_FALSE(engine::Prefs::HasKey(Clip::pathsSaveKey));
    EXPECT_TRUE(Clip::clipPaths().empty());
    Recorder::EndClip(99);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "No clip with id: 99"));
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Video
