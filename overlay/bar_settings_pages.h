// The overlay's settings page (sound switches, image effects, replay recording, frame rate, render
// scale, steering sensitivity; the way to the privacy and language pages and to the tutorial), the
// privacy page (policy links and the consent to personalised ads) and the language page.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/localisation/localized.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "overlay/view_privacy.h"

namespace Quorvin::Orvex::Core::Settings {
class Controller;
}

namespace Quorvin::Orvex::Bar {

class ViewSettings : public View2D {
public:
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Slider> renderTextureScaleSlider;
    engine::Ref<engine::Toggle> music, sfx, voice, dynamicResolution, targetFPS30, targetFPS60, bloom, replay,
        glitch;
    engine::Ref<engine::Button> privacy, tutorial, language, back;

    // The render-scale slider is usable only while the scale is not chosen by the game itself.
    void SetDynamicResolution(bool active);
};

class ViewChangeLanguage : public View2D {
public:
    engine::Ref<engine::Button> back, ok;
    std::vector<engine::Ref<Quorvin::LanguageSelector>> languages;
};

class BarSettingsState final : public BarUpdateBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;

    void OnBack();
    void OnSettings() { OnBack(); }
    void OnProfile();
    void OnUpgrades();
    void OnCoins();
    void OnPrivacy();
    void OnLanguage();
    void OnTutorial();
    void OnMusic(bool on);
    void OnSFX(bool on);
    void OnVoice(bool on);
    void OnBloom(bool on);
    void OnReplay(bool on);
    void OnGlitch(bool on);
    void OnFPSChange(bool sixty);
    void OnDynamicResolution(bool on);
    void OnQualityChanged(float value);
    void Return();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void Leave();

    Core::Settings::Controller* settings_ = nullptr;
    ViewSettings* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
    std::vector<std::pair<engine::Ref<engine::Toggle>, engine::EventToken>> toggleTokens_;
    engine::EventToken scaleToken_ = 0;
    bool left_ = true;
};

class BarPrivacyState final : public BarUpdateBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;

    // Back to the settings page; nothing is stored.
    void OnBack();
    // Stores the consent, hands it to the running ad service and goes back to the settings page.
    void OnAgree();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }

    // The overlay pages' canvas order, under the top bars.
    static constexpr int PageSortingOrder = 35;

    Core::ViewPrivacy* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
    int canvasOrder_ = 0;
};

class BarChangeLanguageState final : public BarBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;
    void OnClose();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }

    ViewChangeLanguage* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
};

}  // namespace Quorvin::Orvex::Bar
