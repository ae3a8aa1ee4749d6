// The settings, privacy and language pages in the real game: each switch and slider changes what it
// stands for at once and is stored, the consent reaches the running ad service, and a language chosen on
// the language page reaches every text on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/ad_sdk.h"
#include "engine/render/image_effects.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/localisation/localized.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_settings_pages.h"
#include "overlay/view_global_bars.h"
#include "run/views/camera_effects.h"
#include "scenes/home/home_main_state.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using engine::Prefs;
using Settings = Core::Settings::Controller;

// Hierarchy path of the button that opens the settings page, given from the canvas down, in the
// form scenario::Click takes. Renaming one of the three objects on it breaks Open() and with it
// each test here.
constexpr const char* SettingsPath = "ViewGlobalBarsCanvas/ViewGlobalBars/Settings";

// The base fixture supplies Launch() and `world`. A test calls Launch() before Open(), because
// Open() clicks a button in the running game and steps that world.
class SettingsPages : public scenario::ReturningPlayerTest {
protected:
    // The state is checked one frame after the click, so the page is expected to be up within that
    // single step.
    void Open() {
        ASSERT_TRUE(scenario::Click(SettingsPath));
        world->Step();
        ASSERT_TRUE(scenario::InState<Bar::BarSettingsState>());
    }
    static Bar::ViewSettings* View() { return Quorvin::Orvex::View::Get<Bar::ViewSettings>(); }
    // The odd starting number marks a level that was not read: if GetFloat leaves `value` alone,
    // the caller gets 12345, which cannot pass for the unmuted level of 0.
    static float Mixer(const char* parameter) {
        float value = 12345.0f;
        Core::CoreContext::mixer->GetFloat(parameter, value);
        return value;
    }
    // Press and release each get a frame of their own, so the key is up again on return and a
    // second Back() counts as a new press. One call therefore advances the game by two frames.
    static void Back(engine::testing::World& w) {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        w.Step();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        w.Step();
    }
};

TEST_F(SettingsPages, EverySwitchActsAtOnceAndIsStored) {
    Launch();
    // A live run camera with both effects, as the story level has.
    engine::GameObject* camera = engine::GameObject::Create("RunCamera");
    // The camera is built in code, so its two effect fields are filled by hand. Keeping the
    // pointer lets the test ask each effect directly whether it is enabled after a switch is
    // flipped.
    auto* effects = camera->AddComponent<CameraEffects>();
    effects->bloom = camera->AddComponent<engine::BloomEffect>();
    effects->glitch = camera->AddComponent<engine::GlitchEffect>();
    world->Step();
    Open();
    Bar::ViewSettings* view = View();

    view->sfx->SetIsOn(false);
    EXPECT_FLOAT_EQ(Mixer("SFX/Volume"), Settings::MutedVolume);
    // The default handed to GetInt is the opposite of the expected value, here 1 against 0, so a
    // key that was never written fails the check. The replay switch is tested the other way round,
    // with default 0 and expected 1.
    EXPECT_EQ(Prefs::GetInt(Settings::SfxKey, 1), 0);
    // Switching back on shows that muting can be undone. It also leaves sfx as the one sound
    // switch that is on, which the second visit relies on below.
    view->sfx->SetIsOn(true);
    EXPECT_FLOAT_EQ(Mixer("SFX/Volume"), 0.0f) << "the mixer's own level again";
    view->voice->SetIsOn(false);
    EXPECT_FLOAT_EQ(Mixer("Voice/Volume"), Settings::MutedVolume);
    EXPECT_EQ(Prefs::GetInt(Settings::VoiceKey, 1), 0);
    view->music->SetIsOn(false);
    EXPECT_EQ(Prefs::GetInt(Settings::MusicKey, 1), 0);

    view->bloom->SetIsOn(false);
    EXPECT_FALSE(effects->bloom->enabled());
    EXPECT_EQ(Prefs::GetInt(Settings::BloomKey, 1), 0);
    view->glitch->SetIsOn(false);
    EXPECT_FALSE(effects->glitch->enabled());
    EXPECT_EQ(Prefs::GetInt(Settings::GlitchKey, 1), 0);
    view->replay->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt(Settings::ReplayKey, 0), 1);

    view->targetFPS30->SetIsOn(true);  // the group turns 60 off, which applies 30 at once
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(Prefs::GetInt(Settings::TargetFrameRateKey, 0), 30);

    // The slider is open to the player only while dynamic resolution is off. Both directions are
    // checked, and the switch ends up on, so the slider is locked when its value is set from code
    // next.
    view->dynamicResolution->SetIsOn(false);
    EXPECT_TRUE(view->renderTextureScaleSlider->interactable());
    EXPECT_EQ(Prefs::GetInt(Settings::DynamicResolutionKey, 1), 0);
    view->dynamicResolution->SetIsOn(true);
    EXPECT_FALSE(view->renderTextureScaleSlider->interactable());
    // Both modes' scales follow the slider, in tenths.
    view->renderTextureScaleSlider->SetValue(view->renderTextureScaleSlider->maxValue());
    // Repeats the rounding down to tenths that the setting is expected to apply. With a maximum of
    // 0.75 it would give floor(7.5001) / 10 = 0.7. The small addend keeps a product such as
    // 7.9999995, which should be 8, from losing a whole tenth.
    const float scale = std::floor(view->renderTextureScaleSlider->maxValue() * 10.0f + 1e-4f) / 10.0f;
    EXPECT_FLOAT_EQ(Core::CoreMachine::Settings()->RenderTextureScaleDefined(), scale);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Settings::RenderTextureScaleDefinedKey, 0.0f), scale);

    // The stored sensitivity is read only after the page has been left, so the test does not
    // require a write for each movement of the slider.
    view->sensitivitySlider->SetValue(view->sensitivitySlider->maxValue());
    Back(*world);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Settings::InputSensitivityKey, 0.0f),
                    view->sensitivitySlider->maxValue());
    // Leaving the page must not overwrite the frame rate that was stored when the switch changed.
    EXPECT_EQ(Prefs::GetInt(Settings::TargetFrameRateKey, 0), 30);

    // The next visit shows what was stored.
    Open();
    // The expected values are the last ones set above: sfx went off and on again, voice and bloom
    // stayed off. `view` is still the pointer from the first visit, so these checks count on the
    // page object outliving its closing.
    EXPECT_TRUE(view->sfx->isOn());
    EXPECT_FALSE(view->voice->isOn());
    EXPECT_FALSE(view->bloom->isOn());
    EXPECT_TRUE(view->targetFPS30->isOn());
    // Both frame rate switches are read, since the stored 30 has to turn one on and leave the
    // other off.
    EXPECT_FALSE(view->targetFPS60->isOn());
    EXPECT_FLOAT_EQ(view->sensitivitySlider->value(), view->sensitivitySlider->maxValue());
}

TEST_F(SettingsPages, TheConsentReachesTheRunningAdServiceAtOnce) {
    // Consent starts as given, so the 0 found at the end can only come from the page and not from
    // a default.
    Launch({{"personalizedAds", 1}});
    ASSERT_TRUE(Core::Ads::IsInitialized());
    EXPECT_TRUE(engine::Advertising::Simulated().Consent());
    Open();
    ASSERT_TRUE(scenario::Click("ViewSettingsCanvas/ViewSettings/Privacy"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarPrivacyState>());
    // Backing out stores nothing.
    Back(*world);
    // Back closes one level: from the privacy page it leads to the settings page, not straight to
    // the scene.
    EXPECT_TRUE(scenario::InState<Bar::BarSettingsState>());
    ASSERT_TRUE(scenario::Click("ViewSettingsCanvas/ViewSettings/Privacy"));
    world->Step();
    // Flipping the switch is only the first half. The stored value and the service's consent are
    // checked after Agree has been clicked and a frame has passed.
    Quorvin::Orvex::View::Get<Core::ViewPrivacy>()->personalizedAds->SetIsOn(false);
    ASSERT_TRUE(scenario::Click("ViewPrivacyCanvas/ViewPrivacy/Agree"));
    world->Step();
    EXPECT_TRUE(scenario::InState<Bar::BarSettingsState>());
    EXPECT_EQ(Prefs::GetInt("personalizedAds", 1), 0);
    EXPECT_FALSE(engine::Advertising::Simulated().Consent());
    // The newest entry in the log must be the consent update, which shows that the running service
    // was told and that no other call was logged after it.
    EXPECT_EQ(engine::Advertising::Simulated().CallLog().back(), "UpdateConsent 0");
    // Closing the settings page afterwards returns to the scene.
    Back(*world);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    // Two kinds of page were opened and closed by now, one of them twice. An empty list shows that
    // none of them left its back handler behind.
    EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
}

TEST_F(SettingsPages, TheLanguagePageSwitchesEveryTextOnScreen) {
    Launch();
    Open();
    ASSERT_TRUE(scenario::Click("ViewSettingsCanvas/ViewSettings/Language"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarChangeLanguageState>());
    auto* page = Quorvin::Orvex::View::Get<Bar::ViewChangeLanguage>();
    // If no entry carries this language name, nothing is switched on and the check of the current
    // language below fails.
    for (const auto& entry : page->languages)
        if (entry->languageString == "german") entry->toggle->SetIsOn(true);
    world->Step();
    EXPECT_EQ(Quorvin::Localized::currentLanguage(), "german");
    // Every localized text on an active object shows the German sheet's text.
    int checked = 0;
    // The instances include other localized kinds than texts, for which the cast gives null. They
    // are skipped, as are texts on inactive objects, which are not on screen.
    for (const engine::Ref<Quorvin::Localized>& ref : Quorvin::Localized::Instances()) {
        auto* text = dynamic_cast<Quorvin::LocalizedText*>(ref.Get());
        if (text == nullptr || !text->gameObject()->activeInHierarchy()) continue;
        // A key set at run time takes precedence. A text that never got one still shows the key it
        // was built with.
        const std::string& key = text->usedKey.empty() ? text->defaultKey : text->usedKey;
        engine::Text* shown = text->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), Quorvin::Localized::GetCopy(key)) << key;
        ++checked;
    }
    // Guards against an empty pass: had the loop skipped everything, its comparisons would have
    // held without checking a single text.
    EXPECT_GT(checked, 20);
    // The loop compares texts with whatever GetCopy returns, so a wrong sheet could agree with
    // itself. This written-out word ties the result to actual German.
    EXPECT_EQ(Quorvin::Orvex::View::Get<Bar::ViewGlobalBars>()
                  ->settings->GetComponentInChildren<engine::Text>()
                  ->text(),
              "Optionen");
    // The texts have already changed before Ok is clicked. The stored choice is checked only after
    // it.
    ASSERT_TRUE(scenario::Click("ViewChangeLanguageCanvas/ViewChangeLanguage/Ok"));
    world->Step();
    EXPECT_TRUE(scenario::InState<Bar::BarSettingsState>());
    EXPECT_EQ(Prefs::GetString("languageSelected", ""), "german");
}

}  // namespace
