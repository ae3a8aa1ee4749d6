// The sound mix: generated tones, and how the engine's sources, volumes and play positions reach the
// samples.
#include "engine/backend/sdl/audio_mix.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/sdl/tone.h"
#include "engine/core/game_object.h"
#include "engine/testing/world.h"

namespace engine::sdl {
namespace {

TEST(ToneTest, EachNameAlwaysGivesTheSameShortBoundedTone) {
    const std::vector<float> a = GenerateTone("Pickup", 48000, 1.0f);
    EXPECT_EQ(a, GenerateTone("Pickup", 48000, 1.0f));
    EXPECT_NE(a, GenerateTone("TakeDamage", 48000, 1.0f));
    EXPECT_EQ(a.size(), static_cast<size_t>(kToneSeconds * 48000));
    EXPECT_EQ(GenerateTone("Pickup", 48000, 0.05f).size(), 2400u);  // a shorter clip, a shorter tone
    float peak = 0.0f;
    for (float s : a) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_TRUE(GenerateTone("x", 0, 1.0f).empty());
    EXPECT_TRUE(GenerateTone("x", 48000, 0.0f).empty());
}

class AudioMixTest : public ::testing::Test {
protected:
    AudioMixTest() {
        clip_ = AudioClip::Create("Flat", 48000, 1, 48000);  // one second of a constant level
        clip_->data().assign(48000, 0.5f);
        source_ = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source_->SetClip(clip_);
    }
    std::vector<float> MixFrames(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        mix_.Update({source_});
        mix_.Mix(out.data(), frames);
        return out;
    }
    testing::World world_;
    std::shared_ptr<AudioClip> clip_;
    AudioSource* source_ = nullptr;
    AudioMix mix_{48000};
};

TEST_F(AudioMixTest, PlaysOnlyWhatPlaysAtItsEffectiveVolume) {
    EXPECT_EQ(MixFrames(4), std::vector<float>(8, 0.0f));  // not started
    source_->Play();
    source_->volume = 0.5f;
    std::vector<float> out = MixFrames(4);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);  // mono reaches both ears

    auto mixer = AudioMixer::Create("Mix");
    mixer->AddParameter("SfxVolume", -80.0f);
    source_->outputAudioMixerGroup = mixer->AddGroup("Sfx", nullptr, "SfxVolume");
    EXPECT_EQ(MixFrames(4), std::vector<float>(8, 0.0f));  // the group is silenced
    source_->outputAudioMixerGroup = nullptr;

    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(MixFrames(1)[0], 0.125f);
    AudioListener::SetPause(true);
    MixFrames(1);
    EXPECT_EQ(mix_.voiceCount(), 0);  // held by the listener's pause
    AudioListener::SetPause(false);

    source_->Stop();
    MixFrames(1);
    EXPECT_EQ(mix_.voiceCount(), 0);
}

TEST_F(AudioMixTest, FollowsTheEngineOnlyWhenItJumps) {
    // A ramp, so the position shows in the samples.
    for (size_t i = 0; i < clip_->data().size(); ++i) clip_->data()[i] = static_cast<float>(i) / 48000.0f;
    source_->Play();
    MixFrames(480);                                          // 10 ms played
    EXPECT_NEAR(MixFrames(1)[0], 480.0f / 48000.0f, 1e-4f);  // continues, engine time still 0 is close
    source_->SetTime(0.5f);                                  // a seek
    EXPECT_NEAR(MixFrames(1)[0], 0.5f, 1e-4f);
    source_->pitch = 2.0f;
    std::vector<float> two = MixFrames(2);
    EXPECT_NEAR(two[2] - two[0], 2.0f / 48000.0f, 1e-5f);
}

TEST_F(AudioMixTest, AClipWithoutSamplesSoundsItsTone) {
    // Named and timed by content, with no samples loaded.
    auto silent = std::make_shared<AudioClip>("MenuOpen", 1.0f, 48000, 1);
    source_->SetClip(silent);
    source_->Play();
    const std::vector<float> out = MixFrames(2000);
    const std::vector<float> tone = GenerateTone("MenuOpen", 48000, 1.0f);
    EXPECT_FLOAT_EQ(out[2 * 1500], tone[1500]);
}

TEST_F(AudioMixTest, OneShotsSoundOverTheSourceAndADelayedClipWaits) {
    source_->PlayOneShot(clip_, 0.5f);
    std::vector<float> out = MixFrames(2);
    EXPECT_EQ(mix_.voiceCount(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);  // the one-shot alone, at its volume scale

    source_->PlayOneShot(clip_, 1.0f);
    source_->PlayDelayed(10.0f);  // counts as playing, but its own clip must not sound yet
    out = MixFrames(2);
    EXPECT_EQ(mix_.voiceCount(), 2);
    EXPECT_FLOAT_EQ(out[0], 0.75f);

    world_.StepSeconds(1.1f);  // both one-shots have played out
    MixFrames(2);
    EXPECT_EQ(mix_.voiceCount(), 0);
}

}  // namespace
}  // namespace engine::sdl
