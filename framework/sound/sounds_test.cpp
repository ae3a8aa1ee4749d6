// Sound player: the shipped library, the settings gate, pooled copies, drawn volume and pitch, the
// warnings, fades on the application clock, and a late step that allocates nothing once warm.
#include "framework/sound/sounds.h"
#include "framework/pools/pool.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/math/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "framework/sound/sound_library.h"
#include "framework/time/time_provider.h"

namespace {

using engine::AudioSource;

// Both flags are read through the two functions handed to SetSettingsSource, so a test switches a
// setting simply by assigning to it. They are globals and outlive each test, which is why SetUp
// puts both back to true.
bool sfxOn = true;
bool voiceOn = true;
bool SfxSetting() {
    return sfxOn;
}
bool VoiceSetting() {
    return voiceOn;
}

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::audio::Install();
        // Sounds is reached through static calls, so what it holds can outlive a fixture.
        // Resetting here as well as in TearDown keeps a test from depending on what ran before it.
        Sounds::Reset();
        sfxOn = voiceOn = true;
        Sounds::SetSettingsSource(SfxSetting, VoiceSetting);
        engine::AudioClip::ClearRegistry();
        library = SoundLibrary::Read();
        // The volume range 0.8 to 1.0 and the pitch range 0.9 to 1.1 are repeated as literals in
        // the volume and pitch test, so change them together.
        SoundLibrary::Entry ranged{"Ranged", false,        "Ranged",     0.5f,  "",
                                   true,     {0.8f, 1.0f}, {0.9f, 1.1f}, false, std::nullopt};
        library.push_back(ranged);
        SoundLibrary::RegisterPrefabs(library);
        // The callback captures the fixture and reads library when the scene is built, so library
        // has to be complete before Boot. The object name "Audio" is part of the path the group
        // test looks up, and the fade test needs the TimeProvider.
        engine::SceneRegistry::Register("SoundsScene", [this](engine::Scene&) {
            engine::GameObject* audio = engine::GameObject::Create("Audio");
            SoundLibrary::Build(audio->transform(), library);
            engine::GameObject::Create("Clock")->AddComponent<TimeProvider>();
        });
        // Left empty on purpose: with no Audio object built here, a sound that still plays after
        // the change must come from a library that survived it.
        engine::SceneRegistry::Register("SoundsOtherScene", [](engine::Scene&) {});
        world.Boot("SoundsScene");
        world.Step();
    }
    void TearDown() override { Sounds::Reset(); }

    // Steps until the copy has played out and the late step gave it back.
    void StepPast(float seconds) { world.StepSeconds(seconds + 0.1f); }

    engine::testing::World world;
    std::vector<SoundLibrary::Entry> library;
};

TEST_F(SoundsTest, TheLibraryHoldsEveryNameTheGamePlays) {
    const char* effects[] = {"ButtonClick",      "ButtonClickError",  "MenuOpen",          "MenuClose",
                             "Pickup",           "TakeDamage",        "ObstacleDestroyed", "BombExplode",
                             "BombTriggered",    "LaserHint",         "LaserStart",        "JetStart",
                             "JetEnd",           "ShieldUp",          "ShieldDown",        "InvulnerableUp",
                             "InvulnerableDown", "PowerupLife",       "BatteryDecrease",   "BatteryIncrease",
                             "CoinsAdd",         "CoinsRemove",       "TicketsReceive",    "UpgradePurchase",
                             "NodeUnlock",       "NodeSpecialUnlock", "MapLoad",           "HomeLoad",
                             "FinishLevel",      "Success",           "Failing",           "CameraShutter"};
    const char* voices[] = {"Voice_Welcome",
                            "Voice_Countdown",
                            "Voice_ChoosePilot",
                            "Voice_LevelCompleted",
                            "Voice_ChallengeStarted",
                            "Voice_ChallengeStartedFirstTime",
                            "Voice_ChallengeCompleted",
                            "Voice_TutorialIntro",
                            "Voice_TutorialDontCrash",
                            "Voice_TutorialCompleted"};
    for (const char* name : effects) EXPECT_NE(Sounds::Play(name), nullptr) << name;
    for (const char* name : voices) EXPECT_NE(Sounds::PlayVoice(name), nullptr) << name;
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0) << world.log().Joined();
    // The plays above show that each listed name exists. The counts check the other direction, so
    // an entry added to the library but not listed here fails too: 32 effects + 10 voices + 1 =
    // 43.
    size_t voiceEntries = 0;
    for (const auto& entry : library) voiceEntries += entry.voice;
    EXPECT_EQ(voiceEntries, std::size(voices));
    EXPECT_EQ(library.size(), std::size(effects) + std::size(voices) + 1);  // and the test's own sound
}

TEST_F(SoundsTest, EffectsAndVoiceObeyTheirSettings) {
    struct Case {
        bool sfx, voice;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " voice " << c.voice);
        sfxOn = c.sfx;
        voiceOn = c.voice;
        // Cleared per case, so the check for an empty log sees only these two calls.
        world.log().Clear();
        EXPECT_EQ(Sounds::Play("Pickup") != nullptr, c.sfx);
        EXPECT_EQ(Sounds::PlayVoice("Voice_Welcome") != nullptr, c.voice);
        // A sound switched off by its setting gives null without a log line, unlike an unknown
        // name, which gives null and a warning.
        EXPECT_TRUE(world.log().Lines().empty()) << world.log().Joined();
    }
}

TEST_F(SoundsTest, OverlappingPlaysUseTwoCopiesThatGoBackToThePool) {
    AudioSource* one = Sounds::Play("MenuOpen");
    AudioSource* two = Sounds::Play("MenuOpen");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    world.Step();
    EXPECT_TRUE(one->isPlaying());
    EXPECT_TRUE(two->isPlaying());
    EXPECT_TRUE(one->gameObject()->activeSelf());

    // StepPast adds 0.1, so 0.4 seconds pass here. An inactive object is the sign that its copy
    // has been given back.
    StepPast(0.3f);
    EXPECT_FALSE(one->gameObject()->activeSelf());
    EXPECT_FALSE(two->gameObject()->activeSelf());
    AudioSource* again = Sounds::Play("MenuOpen");
    // Either copy is accepted, so the test does not fix the order in which the pool hands them
    // out.
    EXPECT_TRUE(again == one || again == two);
    EXPECT_TRUE(again->isPlaying());
}

TEST_F(SoundsTest, VolumeAndPitchAreDrawnFromTheSoundElseVolumeIsOne) {
    // A fixed seed makes the 50 draws the same in every run, so a failure can be repeated.
    engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        AudioSource* copy = Sounds::Play("Ranged");
        ASSERT_NE(copy, nullptr);
        EXPECT_GE(copy->volume, 0.8f);
        EXPECT_LE(copy->volume, 1.0f);
        EXPECT_GE(copy->pitch, 0.9f);
        EXPECT_LE(copy->pitch, 1.1f);
    }
    // Volume is drawn first, then pitch.
    engine::Random::InitState(11);
    const float volume = engine::Random::Range(0.8f, 1.0f);
    const float pitch = engine::Random::Range(0.9f, 1.1f);
    // Seeding again rewinds the generator to where the two draws above began. Play then has to
    // make the same two draws in the same order, and the results can be compared exactly. An extra
    // draw ahead of them would break both checks.
    engine::Random::InitState(11);
    AudioSource* drawn = Sounds::Play("Ranged");
    EXPECT_EQ(drawn->volume, volume);
    EXPECT_EQ(drawn->pitch, pitch);

    // This sound draws neither value. Changing the copy by hand shows what a reuse resets: volume
    // goes from 0.2 back to 1, while pitch stays at 1.7.
    AudioSource* plain = Sounds::PlayVoice("Voice_Welcome");
    plain->volume = 0.2f;
    plain->pitch = 1.7f;
    plain->Stop();
    world.Step();  // back to the pool with its pitch
    AudioSource* reused = Sounds::Play("Voice_Welcome");
    EXPECT_EQ(reused, plain);
    EXPECT_EQ(reused->volume, 1.0f);
    EXPECT_EQ(reused->pitch, 1.7f);
}

TEST_F(SoundsTest, UnknownUnloadedAndDuplicateNames) {
    EXPECT_EQ(Sounds::Play("Nope"), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "Could not find sound: Nope"));

    // "Ranged" is already registered through the library, so offering a second source under that
    // name throws.
    engine::GameObject* extra = engine::Prefabs::Instantiate(Pool::PrefabName("Ranged"));
    EXPECT_THROW(Sounds::AddSources({extra->GetComponent<AudioSource>()}), engine::Exception);

    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->AddComponent<AudioSource>();
    Sounds::AddSources({loose->GetComponent<AudioSource>()});
    // The source dies while its name stays registered. The lookup still finds the name but no live
    // source, hence a different warning from the one for a name never added.
    engine::Object::DestroyImmediate(loose);
    EXPECT_EQ(Sounds::PlayVoice("Loose"), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "Sound was unloaded: Loose"));
}

TEST_F(SoundsTest, TheLibraryOutlivesASceneChangeAndCopiesDoNot) {
    // Held as a Ref because the copy is destroyed with its scene: the Ref then tests false, where
    // a raw pointer would dangle.
    engine::Ref<AudioSource> copy = Sounds::Play("Success");
    engine::SceneManager::LoadSceneAsync("SoundsOtherScene");
    world.Step(2);
    EXPECT_FALSE(copy);
    AudioSource* fresh = Sounds::Play("Success");
    ASSERT_NE(fresh, nullptr);
    // A new copy is made in the scene that is current at the time of the call.
    EXPECT_EQ(fresh->gameObject()->scene()->name(), "SoundsOtherScene");
}

TEST_F(SoundsTest, FadesRunOnTheApplicationClock) {
    // A fade of no length lands at once; a fade to silence stops the source when it completes.
    AudioSource* loud = Sounds::Play("Success");
    Sounds::FadeTo(loud, 0.25f, 0.0f);
    world.Step();
    EXPECT_FLOAT_EQ(loud->volume, 0.25f);

    // From 0.25 to 0 in 0.5 seconds: after 0.25 seconds the volume is about 0.125, and the
    // tolerance allows for frame steps. The next 0.3 seconds bring the total to 0.55, past the
    // end.
    Sounds::FadeTo(loud, 0.0f, 0.5f);
    world.StepSeconds(0.25f);
    EXPECT_NEAR(loud->volume, 0.125f, 0.02f);
    EXPECT_TRUE(loud->isPlaying());
    world.StepSeconds(0.3f);
    EXPECT_EQ(loud->volume, 0.0f);
    EXPECT_FALSE(loud->isPlaying());

    // The application clock, not the engine's: at half speed the fade takes twice as long.
    TimeProvider::timeScale = 0.5f;
    AudioSource* rising = Sounds::PlayFadeIn("FinishLevel", 0.5f);
    EXPECT_EQ(rising->volume, 0.0f);
    // Half a second at half speed is 0.25 on the application clock, half of the 0.5 second fade,
    // so the volume is about 0.5.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(rising->volume, 0.5f, 0.05f);
    EXPECT_TRUE(rising->isPlaying());
    // The scale is static and would slow the fades of later tests if it were left at 0.5.
    TimeProvider::timeScale = 1.0f;
}

TEST_F(SoundsTest, GroupsCrossFadeTheLibrarySources) {
    Sounds::PlayGroup({"Success", "Failing"}, "stems", 0.2f);
    world.StepSeconds(0.3f);
    engine::GameObject* collection = engine::GameObject::Find("Audio/SoundCollection");
    ASSERT_NE(collection, nullptr);
    // Groups play the library's own sources, not pooled copies, so the test fetches them from the
    // collection.
    auto* success = collection->transform()->Find("Success")->gameObject()->GetComponent<AudioSource>();
    auto* failing = collection->transform()->Find("Failing")->gameObject()->GetComponent<AudioSource>();
    EXPECT_TRUE(success->isPlaying());
    EXPECT_EQ(failing->volume, 1.0f);

    // The same group name with a shorter list: Success is in both and keeps playing, while Failing
    // is faded out and stopped.
    Sounds::PlayGroup({"Success"}, "stems", 0.2f);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(success->isPlaying());
    EXPECT_FALSE(failing->isPlaying());
}

TEST(LerpHelperTest, Boundaries) {
    // Runs from 0 to 10 over 2 seconds, starting at 1. The start is inclusive but completion is
    // not: at 3.0 the value is already 10, yet IsComplete is still false.
    LerpHelper<float> fade{0.0f, 10.0f, 2.0f, 1.0f};
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    struct Case {
        float now;
        bool started, complete;
        float value;
    };
    for (Case c :
         {Case{0.5f, false, false, 0.0f}, Case{1.0f, true, false, 0.0f}, Case{2.0f, true, false, 5.0f},
          Case{3.0f, true, false, 10.0f}, Case{3.5f, true, true, 10.0f}}) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(fade.IsStarted(c.now), c.started);
        EXPECT_EQ(fade.IsComplete(c.now), c.complete);
        EXPECT_FLOAT_EQ(fade.GetValue(lerp, c.now), c.value);
    }
    // Unlike GetValue, the normalized time is not clamped: (4 - 1) / 2 = 1.5.
    EXPECT_FLOAT_EQ(fade.normalizedTime(4.0f), 1.5f);
    // With no length there is nothing to divide by, and the end value is returned from the start
    // time on.
    LerpHelper<float> instant{0.0f, 10.0f, 0.0f, 1.0f};
    EXPECT_FLOAT_EQ(instant.GetValue(lerp, 1.0f), 10.0f);
    // The easing function is applied to the time before the lerp: 0.5 becomes 0.25, which gives
    // 2.5.
    EXPECT_FLOAT_EQ(fade.GetValue(lerp, 2.0f, [](float t) { return t * t; }), 2.5f);
}

TEST_F(SoundsTest, PlayingWarmSoundsAndTheLateStepAllocateNothing) {
    // Without the counter installed, a count of 0 would prove nothing.
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    const auto round = [&] {
        Sounds::Play("Pickup");
        Sounds::Play("Pickup");
        Sounds::PlayVoice("Voice_ChallengeStartedFirstTime");
        // Long enough for the three copies to finish and return. One still playing would force the
        // next round to make another.
        world.StepSeconds(3.6f);
    };
    // The warm-up rounds create the copies that the counted rounds then reuse.
    round();
    round();
    engine::testing::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
