// Audio stand-ins: when a source stops counting as playing (clip length, pitch, loops, delays,
// pauses, the listener's pause), and the mixer's exposed values against snapshot transitions.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio::Install();
        source = GameObject::Create("source")->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<AudioClip>("Pickup", 0.115f));
    }
    void Frames(int n) { world.Step(n, 0.02f); }
    testing::World world;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayingEndsWhenTheClipHasPlayedAtItsPitch) {
    struct Row {
        float pitch;
        bool loop;
        int framesStillPlaying;  // of 0.02 s
    } rows[] = {{1.0f, false, 5}, {2.0f, false, 2}, {0.5f, false, 11}, {1.0f, true, 100}};
    for (const Row& r : rows) {
        source->pitch = r.pitch;
        source->loop = r.loop;
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << "playing in the frame Play was called";
        Frames(r.framesStillPlaying);
        EXPECT_TRUE(source->isPlaying()) << r.pitch;
        if (!r.loop) {
            Frames(1);
            EXPECT_FALSE(source->isPlaying()) << r.pitch;
            EXPECT_EQ(source->time(), 0.0f);
        }
        source->Stop();
    }
}

TEST_F(AudioTest, ADelayedStartCountsAsPlayingAndStartsWhereTheTimeWasSet) {
    source->SetTime(0.05f);
    source->PlayDelayed(0.1f);
    EXPECT_TRUE(source->isPlaying());
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.05f) << "the position waits with the start";
    Frames(2);
    EXPECT_NEAR(source->time(), 0.07f, 1e-4f);
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PausesHoldThePosition) {
    source->Play();
    Frames(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Frames(20);
    source->UnPause();
    EXPECT_NEAR(source->time(), 0.04f, 1e-5f);
    AudioListener::SetPause(true);
    Frames(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.04f, 1e-5f);
    source->ignoreListenerPause = true;
    Frames(1);
    EXPECT_NEAR(source->time(), 0.06f, 1e-5f);
    AudioListener::SetPause(false);
}

TEST_F(AudioTest, StopsOnAnotherClipOrWhenDisabledAndOneShotsPlayOver) {
    source->Play();
    source->SetClip(std::make_shared<AudioClip>("Other", 1.0f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    source->PlayOneShot(std::make_shared<AudioClip>("Blip", 0.05f));
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, EffectiveVolumeThroughGroupsAndTheListener) {
    auto mixer = AudioMixer::Create("Main");
    mixer->AddParameter("Master/Volume", 0.0f);
    mixer->AddParameter("SFX/Volume", 0.0f);
    AudioMixerGroup* master = mixer->AddGroup("Master", nullptr, "Master/Volume");
    source->outputAudioMixerGroup = mixer->AddGroup("SFX", master, "SFX/Volume");
    source->volume = 0.5f;
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.5f);
    mixer->SetFloat("SFX/Volume", -20.0f);
    EXPECT_NEAR(source->EffectiveVolume(), 0.05f, 1e-6f);
    mixer->SetFloat("Master/Volume", -80.0f);
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);
    mixer->ClearFloat("Master/Volume");
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(source->EffectiveVolume(), 0.025f, 1e-6f);
    source->mute = true;
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);
    AudioMixer::ClearRegistry();
}

TEST_F(AudioTest, SnapshotsMoveParametersOverRealTimeAndSetValuesHoldUntilCleared) {
    auto mixer = AudioMixer::Create("Music");
    mixer->AddParameter("Music/Lowpass", 22000.0f, false);
    mixer->AddParameter("JetIdle", -80.0f);
    AudioMixerSnapshot* normal = mixer->AddSnapshot("Normal");
    normal->SetValue("Music/Lowpass", 22000.0f);
    normal->SetValue("JetIdle", -80.0f);
    AudioMixerSnapshot* invulnerable = mixer->AddSnapshot("Invulnerable");
    invulnerable->SetValue("Music/Lowpass", 2000.0f);
    invulnerable->SetValue("JetIdle", -20.0f);
    EXPECT_EQ(mixer->currentSnapshot(), normal);

    EXPECT_FALSE(mixer->SetFloat("Music/Lowpass", 0.0f)) << "not exposed";
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    EXPECT_TRUE(mixer->SetFloat("JetIdle", 0.0f));

    invulnerable->TransitionTo(4.0f);
    world.Step(100, 0.02f);  // 2 s
    float v = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("Music/Lowpass", v));
    EXPECT_NEAR(v, 12000.0f, 1.0f);
    mixer->GetFloat("JetIdle", v);
    EXPECT_EQ(v, 0.0f) << "a set value holds through transitions";
    mixer->ClearFloat("JetIdle");
    mixer->GetFloat("JetIdle", v);
    EXPECT_NEAR(v, -50.0f, 0.05f);

    // Turning back halfway starts from where the first transition got to.
    normal->TransitionTo(1.0f);
    world.Step(25, 0.02f);
    mixer->GetFloat("Music/Lowpass", v);
    EXPECT_NEAR(v, 17000.0f, 1.0f);
    world.Step(30, 0.02f);
    mixer->GetFloat("Music/Lowpass", v);
    EXPECT_EQ(v, 22000.0f);
    invulnerable->TransitionTo(0.0f);
    mixer->GetFloat("Music/Lowpass", v);
    EXPECT_EQ(v, 2000.0f);
    AudioMixer::ClearRegistry();
}

TEST(AudioClipTest, RegistryByName) {
    auto clip = AudioClip::Register("Voice_Welcome", 2.5f);
    EXPECT_EQ(AudioClip::Find("Voice_Welcome"), clip);
    EXPECT_EQ(clip->samples(), 110250);
    EXPECT_EQ(AudioClip::Find("Missing"), nullptr);
    auto made = AudioClip::Create("tone", 4410, 2, 44100);
    EXPECT_FLOAT_EQ(made->length(), 0.1f);
    EXPECT_EQ(made->data().size(), 8820u);
    AudioClip::ClearRegistry();
    EXPECT_EQ(AudioClip::Find("Voice_Welcome"), nullptr);
}

}  // namespace
}  // namespace engine
