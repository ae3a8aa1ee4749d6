// The in-run header's texts and counter, the sharing screen's two looks, and the camera's glitches.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/image_effects.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "run/views/camera_effects.h"
#include "run/views/invulnerable_sound.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_sharing.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;

// Each row goes through the split on its own. 7.999 has the digits 9, 9, 9, so 799 becomes 800 and
// the carry reaches the whole metres; 12.994 ends in 4 and stays at 1299. 0.05 guards the leading
// zero of the decimals, and 1234567 is still exact in a float.
TEST(FormatDistanceTest, RoundsTheWholeValueToHundredthsBeforeSplitting) {
    struct Case {
        float value;
        const char* whole;
        const char* decimals;
    };
    const Case cases[] = {
        {12.345f, "12", ".35"},  // as written, not as the float stores it (12.3449993)
        {7.0f, "7", ""},        {7.5f, "7", ".5"},
        {7.999f, "8", ""},      {12.996f, "13", ""},  // the fraction alone would round up to a whole "1"
        {12.994f, "12", ".99"}, {0.05f, "0", ".05"},
        {0.0f, "0", ""},        {1234567.0f, "1234567", ""},
    };
    for (const Case& c : cases) {
        DistanceTexts texts;
        FormatDistance(c.value, texts);
        // STREQ compares the characters; EQ would compare the addresses of the arrays. The
        // streamed value names the failing row.
        EXPECT_STREQ(texts.whole, c.whole) << c.value;
        EXPECT_STREQ(texts.decimals, c.decimals) << c.value;
    }
}

// Builds a header with only the widgets these tests read. The others, such as distanceGoal and the
// wallet text, stay null, so the setters' null checks are exercised along the way.
class HeaderTest : public ::testing::Test {
protected:
    HeaderTest() {
        engine::DeferAwakeScope scope;
        GameObject* go = GameObject::Create("Header");
        header = go->AddComponent<ViewGameHeader>();
        auto text = [&](const char* name) {
            return GameObject::Create(name, go->transform())->AddComponent<engine::Text>();
        };
        header->distance = text("Distance");
        header->distanceDecimals = text("Decimals");
        header->scoreCurrent = text("Score");
        header->scoreCurrentOverlay = text("ScoreOverlay");
        // ShownScore reads this text back, so the counter starts from a whole number, as an
        // authored one would.
        header->scoreCurrent->SetText("0");
        header->distanceMeter = GameObject::Create("Meter", go->transform())->AddComponent<engine::Slider>();
        header->energyAnimator =
            GameObject::Create("Energy", go->transform())->AddComponent<engine::Animator>();
        header->effectsAnimator =
            GameObject::Create("Effects", go->transform())->AddComponent<engine::Animator>();
    }

    // Members are constructed before the constructor's body runs, so the world already exists when
    // the body creates its objects.
    engine::testing::World world;
    ViewGameHeader* header = nullptr;
};

// The maximum goes first, because SetDistance leaves the meter alone while it is 0. 49.996 rounds
// to 5000 hundredths, so the texts read "50" and "", while the meter gets the unrounded share,
// 0.24998.
TEST_F(HeaderTest, DistanceTextsAndMeter) {
    header->SetStartingMaxDistance(200.0f);
    header->SetDistance(49.996f);
    EXPECT_EQ(header->distance->text(), "50");
    EXPECT_EQ(header->distanceDecimals->text(), "");
    EXPECT_FLOAT_EQ(header->distanceMeter->value(), 49.996f / 200.0f);
}

// Starting from "0", the value 0 is no rise and plays nothing, while 3 is and does.
TEST_F(HeaderTest, CounterAnimatesOnlyWhenItRises) {
    header->SetEnergyPickedUp(0);
    EXPECT_EQ(header->energyAnimator->lastPlayed(), "");
    header->SetEnergyPickedUp(3);
    EXPECT_EQ(header->energyAnimator->lastPlayed(), "#increase");
    EXPECT_EQ(header->scoreCurrent->text(), "3");
    EXPECT_EQ(header->scoreCurrentOverlay->text(), "3");

    // A fresh animator, since the first one would go on reporting "#increase" as its last state.
    // Neither 3 after 3 nor 1 after 3 may play on it.
    header->energyAnimator = GameObject::Create("Energy2")->AddComponent<engine::Animator>();
    header->SetEnergyPickedUp(3);
    header->SetEnergyPickedUp(1);  // a lower number is shown without the animation
    EXPECT_EQ(header->energyAnimator->lastPlayed(), "");
    EXPECT_EQ(header->ShownScore(), 1);
}

TEST_F(HeaderTest, InvulnerableAndJetSwitchTheMusicSnapshot) {
    engine::AudioMixer mixer("Music");
    mixer.AddParameter("Music/Volume", 0.0f);
    engine::AudioMixerSnapshot* normal = mixer.AddSnapshot("Normal");
    engine::AudioMixerSnapshot* invulnerable = mixer.AddSnapshot("Invulnerable");
    auto* sound = GameObject::Create("Sound")->AddComponent<InvulnerableSound>();
    sound->snapNormal = normal;
    sound->snapInvulnerable = invulnerable;
    // An assertion that stops the test: with no live instance the header would switch nothing, and
    // the snapshot checks below would mean little.
    ASSERT_EQ(InvulnerableSound::instance.Get(), sound);

    header->SetInvulnerable(true);
    EXPECT_TRUE(header->effectsAnimator->GetBool("isInvulnerable"));
    EXPECT_EQ(mixer.currentSnapshot(), invulnerable);
    header->SetInvulnerable(false);
    EXPECT_EQ(mixer.currentSnapshot(), normal);
    // The mixer is back on the normal snapshot here, so reaching the invulnerable one again can
    // only come from SetJet.
    header->SetJet(true);
    EXPECT_TRUE(header->effectsAnimator->GetBool("isJet"));
    EXPECT_EQ(mixer.currentSnapshot(), invulnerable);

    // The instance must be empty straight after this call, with no frame stepped in between.
    engine::Object::DestroyImmediate(sound->gameObject());
    EXPECT_EQ(InvulnerableSound::instance.Get(), nullptr);
    header->SetJet(false);  // no live instance: nothing to switch, no crash
}

TEST(SharingTest, ReplaySettingSwitchesTheLook) {
    engine::testing::World world;
    GameObject* go = GameObject::Create("Sharing");
    auto* view = go->AddComponent<ViewGameSharing>();
    view->shareReplay = GameObject::Create("Replay", go->transform())->AddComponent<engine::Button>();
    view->shareText = GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
    view->shareTextOverlay = GameObject::Create("Overlay", go->transform())->AddComponent<engine::Text>();
    view->shareImage = GameObject::Create("Image", go->transform())->AddComponent<engine::Image>();
    view->shareIconImage = GameObject::Create("Icon", go->transform())->AddComponent<engine::Image>();
    // A colour other than white, so the loop can tell that the icon's red, green and blue survive
    // while its alpha changes.
    view->shareIconImage->SetColor({0.2f, 0.4f, 0.6f, 1.0f});

    struct Case {
        bool active;
        const char* text;
        float imageAlpha;
        float iconAlpha;
    };
    // The expected alphas are the view's default members. Inactive runs first and active second,
    // so the second pass also shows that the dimmed look is undone.
    for (const Case& c :
         {Case{false, "Enable In Settings", 0.2f, 0.3f}, Case{true, "Share Replay", 0.5f, 0.75f}}) {
        view->SetSharingGraphicsActive(c.active);
        EXPECT_EQ(view->shareReplay->enabled(), c.active);
        EXPECT_EQ(view->shareText->text(), c.text);
        EXPECT_EQ(view->shareTextOverlay->text(), c.text);
        EXPECT_EQ(view->shareImage->color(), engine::Color(1.0f, 1.0f, 1.0f, c.imageAlpha));
        EXPECT_EQ(view->shareIconImage->color(), engine::Color(0.2f, 0.4f, 0.6f, c.iconAlpha));
    }
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise; two cases make two calls, hence
    // two lines.
    for (const engine::LogLine& line : world.log().Lines()) lines += line.text == "go button\n";
    EXPECT_EQ(lines, 2);
}

class CameraEffectsTest : public ::testing::Test {
protected:
    CameraEffectsTest() {
        engine::DeferAwakeScope scope;
        GameObject* go = GameObject::Create("Camera");
        effects = go->AddComponent<CameraEffects>();
        effects->glitch = go->AddComponent<engine::GlitchEffect>();
        // Differs from the 100 that Die sets and the 15 that OnDamage sets, so a density reading
        // tells which look is on.
        effects->glitch->interferenceDensity = 42.0f;  // the authored normal look
        effects->animator = go->AddComponent<engine::Animator>();
    }

    float Density() const { return effects->glitch->interferenceDensity; }

    engine::testing::World world;
    CameraEffects* effects = nullptr;
};

// Two glitches overlap: damage comes 0.1 s after death, and by 0.25 s the death glitch has put the
// normal look back. When the damage glitch ends as well, the density must still be 42, not the 100
// that was showing when the damage began.
TEST_F(CameraEffectsTest, OverlappingGlitchesEndOnTheNormalLook) {
    world.Step(1, 0.01f);  // Start: the instance and the normal preset
    ASSERT_EQ(CameraEffects::instance.Get(), effects);
    EXPECT_FLOAT_EQ(effects->normal_.interferenceDensity, 42.0f);

    effects->Die();
    EXPECT_FLOAT_EQ(Density(), 100.0f);
    EXPECT_FALSE(effects->glitch->isGlitching());
    world.StepSeconds(0.1f, 0.01f);
    effects->OnDamage();
    EXPECT_FLOAT_EQ(Density(), 15.0f);
    EXPECT_FLOAT_EQ(effects->glitch->tearingMaxDisplacement, 0.25f);
    world.StepSeconds(0.15f, 0.01f);  // the death glitch has ended
    EXPECT_FLOAT_EQ(Density(), 42.0f);
    world.StepSeconds(0.1f, 0.01f);  // and the damage glitch, last
    EXPECT_FLOAT_EQ(Density(), 42.0f);
    EXPECT_TRUE(effects->animator->IsTriggerSet("TakeDamage"));
}

TEST_F(CameraEffectsTest, UnknownLevelAndSwitchesWithoutInstance) {
    world.Step(1, 0.01f);
    // A value outside the named levels must leave the look as it was.
    effects->SetGlitchLevel(static_cast<CameraEffects::GlitchLevel>(7));
    EXPECT_FLOAT_EQ(Density(), 42.0f);
    // SwitchGlitch is static and finds its target through the instance, which is why the world was
    // stepped once before this.
    CameraEffects::SwitchGlitch(false);
    EXPECT_FALSE(effects->glitch->enabled());
    engine::Object::DestroyImmediate(effects->gameObject());
    CameraEffects::SwitchGlitch(true);  // the instance is gone: nothing to switch
    // From the destruction on, effects points at a destroyed component, so only static members are
    // used.
    EXPECT_EQ(CameraEffects::instance.Get(), nullptr);
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
