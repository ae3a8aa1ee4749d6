// The headless video player: preparing over frames, a clip's length read from its file, the end of a clip
// with and without looping, handlers that stop or change the clip at its end, and a missing clip.
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/media.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Gives the tests a one-second clip of 25 frames and a player whose events are logged as text in
// the order they fire.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the frame hook, world.Step would not advance the player; the call has no effect
        // when the hook is already there.
        video::Install();
        VideoClip::Register("intro", 1.0, 25.0);
        player = GameObject::Create("VideoCamera")->AddComponent<VideoPlayer>();
        player->prepareCompleted.Add([this](VideoPlayer&) { events.push_back("prepared"); });
        player->loopPointReached.Add([this](VideoPlayer&) { events.push_back("end"); });
        player->errorReceived.Add(
            [this](VideoPlayer&, const std::string& m) { events.push_back("error: " + m); });
    }
    void TearDown() override { VideoClip::ClearRegistry(); }
    testing::World world;
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparesOnTheNextFrameThenPlaysToTheEnd) {
    player->SetClip("intro");
    player->SetFrame(0);
    player->Prepare();
    EXPECT_FALSE(player->isPrepared());
    world.Step(1, 0.1f);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(events, std::vector<std::string>{"prepared"});
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Five steps of 0.1 s put the time at 0.5 s, and 0.5 * 25 = 12.5 is floored to frame 12. The
    // end comes on the tenth step, so the eleventh finds the player already stopped and adds no
    // second event.
    world.Step(5, 0.1f);
    EXPECT_EQ(player->frame(), 12);
    EXPECT_EQ(player->frameCount(), 25u);
    world.Step(6, 0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
}

TEST_F(VideoPlayerTest, PlayWithoutPrepareWaitsAndCountsAsPlaying) {
    VideoPlayer::preparationFrames = 3;
    player->SetClip("intro");
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // The countdown goes 3, 2, 1, 0; the step that reaches 0 finishes preparing and returns before
    // adding time, so the playhead is still at 0.
    world.Step(3, 0.1f);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->time(), 0.0);
    VideoPlayer::preparationFrames = 0;
    player->Stop();
    player->Prepare();
    EXPECT_TRUE(player->isPrepared()) << "no preparation frames: ready at once";
}

TEST_F(VideoPlayerTest, LoopingRaisesTheEndEachTime) {
    player->isLooping = true;
    player->SetClip("intro");
    player->Play();
    // One step to prepare, then 2.5 s of playback over a 1 s clip, which crosses the end at 1 s
    // and 2 s.
    world.Step(1, 0.1f);
    world.Step(25, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);
}

TEST_F(VideoPlayerTest, AnEndHandlerMayStopAndClearTheClip) {
    // Runs inside Advance, after playing_ is already false; SetClip sets info_ to null there, so
    // Advance must not read it after the event.
    player->loopPointReached.Add([](VideoPlayer& p) {
        p.Stop();
        p.SetClip("");
    });
    VideoClip::Register("teaser", 0.2);
    player->SetClip("teaser");
    player->Play();
    // Step 1 prepares, step 3 reaches 0.2 s and fires the event, and step 4 shows that a cleared
    // player stays quiet.
    world.Step(4, 0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->clip(), "");
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1);
}

TEST_F(VideoPlayerTest, AMissingClipReportsAnErrorAndNeverPrepares) {
    player->SetClip("lost");
    // The lookup fails inside Play itself, so the error arrives before any frame; the five steps
    // show that it is not reported again.
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    world.Step(5, 0.1f);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(events, std::vector<std::string>{"error: Cannot read the video clip \"lost\"."});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A clip from a real video file: the player knows its length from the file and ends it on time.
TEST_F(VideoPlayerTest, AClipFromAFileEndsAfterTheFilesLength) {
    engine::testing::TempDir dir;
    const std::string path = dir.File("teaser.mp4");
    {
        media::MediaEncoder encoder;
        ASSERT_TRUE(encoder.Open(path, 32, 32, 20, 200'000, 10)) << encoder.error();
        const std::vector<uint8_t> grey(32 * 32 * 4, 128);
        for (int i = 0; i < 30; ++i) encoder.PushFrame(grey.data());  // 1.5 s
        ASSERT_TRUE(encoder.Finish()) << encoder.error();
    }
    std::string error;
    ASSERT_TRUE(VideoClip::RegisterFile("teaser", path, &error)) << error;
    // A failed probe returns before the registry is touched.
    EXPECT_FALSE(VideoClip::RegisterFile("broken", dir.File("missing.mp4")));
    EXPECT_EQ(VideoClip::Find("broken"), nullptr);
    EXPECT_NEAR(VideoClip::Find("teaser")->length, 1.5, 0.02);
    EXPECT_DOUBLE_EQ(VideoClip::Find("teaser")->frameRate, 20.0);
    player->SetClip("teaser");
    player->Play();
    world.Step(1, 0.1f);  // prepared
    // This is 1.4 s into a clip of 1.5 s, give or take 0.02; two more steps reach 1.6 s, past the
    // end even at the upper limit.
    world.Step(14, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    world.Step(2, 0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
}

}  // namespace
}  // namespace engine
