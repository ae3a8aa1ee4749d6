// Sections: views | settings page | privacy page | language page
#include "overlay/bar_settings_pages.h"

#include <algorithm>

#include "data/run/game_settings.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "framework/sound/sounds.h"
#include "overlay/view_privacy.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Bar {

using Core::CoreContext;
using Core::CoreMachine;

// ---- views ----

void ViewSettings::SetDynamicResolution(bool active) {
    if (engine::Slider* slider = renderTextureScaleSlider.Get()) slider->SetInteractable(!active);
}

// ---- settings page ----

void BarSettingsState::OnEnter() {
    Sounds::Play("MenuOpen");
    // Arms Leave for this visit. left_ starts as true, so Leave does nothing before a first entry.
    left_ = false;
    settings_ = CoreMachine::Settings();
    view_ = View::Get<ViewSettings>();
    bars_ = View::Get<ViewGlobalBars>();
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        bars_->ShowBackButton(true);
        barListeners_.Bind(bars_->btnCoins.Get(), [this] { OnCoins(); });
        barListeners_.Bind(bars_->back.Get(), [this] { OnBack(); });
        barListeners_.Bind(bars_->profile.Get(), [this] { OnProfile(); });
        barListeners_.Bind(bars_->upgrades.Get(), [this] { OnUpgrades(); });
        barListeners_.Bind(bars_->settings.Get(), [this] { OnSettings(); });
        bars_->Show();
    }
    // Stops before any control is bound. The top bars are already bound by then, which is why
    // Leave releases them ahead of its own check for the view.
    if (view_ == nullptr || settings_ == nullptr) return;

    // Shows a stored value and then connects its handler. The value is set without notifying, so
    // opening the page does not run the handlers, which would store settings again or restart the
    // music. The token is kept with the toggle so that Leave removes just this listener.
    auto bind = [this](engine::Ref<engine::Toggle>& toggle, bool value,
                       void (BarSettingsState::*handler)(bool)) {
        if (engine::Toggle* t = toggle.Get()) {
            t->SetIsOnWithoutNotify(value);
            toggleTokens_.emplace_back(
                t, t->onValueChanged.Add([this, handler](bool on) { (this->*handler)(on); }));
        }
    };
    bind(view_->music, settings_->Music(), &BarSettingsState::OnMusic);
    bind(view_->sfx, settings_->SFX(), &BarSettingsState::OnSFX);
    bind(view_->voice, settings_->Voice(), &BarSettingsState::OnVoice);
    bind(view_->bloom, settings_->Bloom(), &BarSettingsState::OnBloom);
    bind(view_->replay, settings_->Replay(), &BarSettingsState::OnReplay);
    bind(view_->glitch, settings_->Glitch(), &BarSettingsState::OnGlitch);
    const int32_t frameRate = settings_->TargetFrameRate();
    // Each toggle compares for itself, so a stored rate other than 30 or 60 shows both as off. Of
    // the two, targetFPS60 alone gets a handler, further down.
    view_->targetFPS30->SetIsOnWithoutNotify(frameRate == 30);
    view_->targetFPS60->SetIsOnWithoutNotify(frameRate == 60);
    bind(view_->dynamicResolution, settings_->DynamicResolution(), &BarSettingsState::OnDynamicResolution);
    // The toggle was set without notifying, so OnDynamicResolution has not run; the slider's state
    // has to be set by hand here.
    view_->SetDynamicResolution(view_->dynamicResolution->isOn());
    view_->privacy->onClick.Add([this] { OnPrivacy(); });
    view_->tutorial->onClick.Add([this] { OnTutorial(); });
    if (engine::Button* language = view_->language.Get()) language->onClick.Add([this] { OnLanguage(); });
    // The view's own back button closes the page, as the top bars' does.
    if (engine::Button* back = view_->back.Get()) back->onClick.Add([this] { OnBack(); });
    // OnFPSChange reads this toggle's off as 30, so targetFPS30 needs no handler of its own.
    bind(view_->targetFPS60, frameRate == 60, &BarSettingsState::OnFPSChange);

    // Sensitivity: the stored value, or 1 within the game's limits.
    float low = 0.0f, high = 1.0f;
    if (const Game::GameSettings* game = context->gameSettings) {
        low = game->sensitivityMin;
        // Keeps high from falling below low, which std::clamp requires. With a minimum of 0.5 and
        // a maximum of 0.2, high becomes 0.5 and the default is 0.5.
        high = std::max(game->sensitivityMax, low);
    }
    engine::Slider* sensitivity = view_->sensitivitySlider.Get();
    sensitivity->SetMinValue(low);
    sensitivity->SetMaxValue(high);
    // With no stored value, limits of 0.2 to 0.8 turn the default of 1 into 0.8. This slider gets
    // no listener: its value is read once, in Leave.
    sensitivity->SetValueWithoutNotify(
        engine::Prefs::HasKey(Core::Settings::Controller::InputSensitivityKey)
            ? engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f)
            : std::clamp(1.0f, low, high));

    settings_->SetGameMode(Core::Settings::GameMode::Defined);
    engine::Slider* scale = view_->renderTextureScaleSlider.Get();
    scale->SetMinValue(settings_->MinRenderTextureScale());
    scale->SetMaxValue(settings_->MaxRenderTextureScale());
    scale->SetValueWithoutNotify(settings_->RenderTextureScaleGameMode());
    // Connected last, so setting the range and the value above never reaches OnQualityChanged.
    scaleToken_ = scale->onValueChanged.Add([this](float value) { OnQualityChanged(value); });
    view_->Show();
}

// Escape does the same as the back buttons.
void BarSettingsState::OnUpdate() {
    if (engine::Input::TakeKeyDown(engine::KeyCode::Escape)) OnBack();
}

void BarSettingsState::OnLeave() {
    Leave();
}

// Runs once per visit: the tutorial runs it before the bar is left.
void BarSettingsState::Leave() {
    // A second call in the same visit would play the closing sound again and write the preferences
    // again.
    if (left_) return;
    left_ = true;
    Sounds::Play("MenuClose");
    barListeners_.Release();
    if (bars_ != nullptr) bars_->Hide();
    // Same condition as in OnEnter: if either was absent there, no control was bound and there is
    // nothing to store or remove.
    if (view_ == nullptr || settings_ == nullptr) return;
    // The controls are read while the view is still shown and bound. The rate depends on
    // targetFPS30 alone, so with both toggles off 60 is stored.
    settings_->SetTargetFrameRate(view_->targetFPS30->isOn() ? 30 : 60);
    engine::Prefs::SetFloat(Core::Settings::Controller::InputSensitivityKey,
                            view_->sensitivitySlider->value());
    engine::Prefs::Flush();
    // A toggle whose reference no longer resolves is skipped; its token is dropped with the rest
    // when the list is cleared.
    for (auto& [toggle, token] : toggleTokens_)
        if (engine::Toggle* t = toggle.Get()) t->onValueChanged.Remove(token);
    toggleTokens_.clear();
    for (engine::Button* button :
         {view_->privacy.Get(), view_->tutorial.Get(), view_->language.Get(), view_->back.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    if (engine::Slider* scale = view_->renderTextureScaleSlider.Get())
        scale->onValueChanged.Remove(scaleToken_);
    // Back to its starting value, as the token belongs to the listener just removed.
    scaleToken_ = 0;
    view_->Hide();
}

// Shared exit for Escape, both back buttons and the top bar's settings button, which closes the
// page it would otherwise open.
void BarSettingsState::OnBack() {
    bar().Close();
}

// Goes straight to another page of the bar, where OnBack closes the bar instead.
void BarSettingsState::OnProfile() {
    bar().SwitchTo(BarPage::Profile);
}

void BarSettingsState::OnUpgrades() {
    bar().SwitchTo(BarPage::Upgrades);
}

// The idle state takes this page's place first, then the shop opens on top. Its back action runs
// Return, and a new OnEnter reads the counters and settings afresh.
void BarSettingsState::OnCoins() {
    bar().ActivateBehaviour<BarIdleState>();
    BarMachine::ShowBuyCoins(BackAction(&bar(), [this] { Return(); }));
}

void BarSettingsState::OnPrivacy() {
    bar().SwitchTo(BarPage::Privacy);
}

void BarSettingsState::OnLanguage() {
    bar().SwitchTo(BarPage::Language);
}

// The bar stays on this page with its back action on the stack; the tutorial's scene load resets it.
void BarSettingsState::OnTutorial() {
    if (view_ != nullptr) view_->Hide();
    // No other page is activated here, so Leave is called directly. It stores the frame rate and
    // the sensitivity before the load is requested; left_ then turns a later OnLeave into a no-op.
    Leave();
    CoreMachine::LoadTutorial();
}

// On: a random stem song from its start, even when the same one played before.
void BarSettingsState::OnMusic(bool on) {
    settings_->SetMusic(on);
    Core::Audio::Music::Controller* music = CoreMachine::Music();
    // The choice is stored even when there is no music controller to act on it.
    if (music == nullptr) return;
    if (on)
        music->PlayStem(-1, true, false, 0.0f);
    else
        music->StopAll();
}

// Stores the switch first, then applies it to the mixer so that it is heard at once. Without a
// mixer only the stored value changes. OnVoice works the same way with its own volume parameter.
void BarSettingsState::OnSFX(bool on) {
    settings_->SetSFX(on);
    if (CoreContext::mixer)
        Core::Settings::Controller::ApplyVolumeSwitch(*CoreContext::mixer,
                                                      Core::Settings::Controller::SfxVolumeParameter, on);
}

void BarSettingsState::OnVoice(bool on) {
    settings_->SetVoice(on);
    if (CoreContext::mixer)
        Core::Settings::Controller::ApplyVolumeSwitch(*CoreContext::mixer,
                                                      Core::Settings::Controller::VoiceVolumeParameter, on);
}

void BarSettingsState::OnBloom(bool on) {
    settings_->SetBloom(on);
}

void BarSettingsState::OnReplay(bool on) {
    settings_->SetReplay(on);
}

void BarSettingsState::OnGlitch(bool on) {
    settings_->SetGlitch(on);
}

// Applies the rate as soon as the toggle changes; Leave sets it once more from targetFPS30.
void BarSettingsState::OnFPSChange(bool sixty) {
    settings_->SetTargetFrameRate(sixty ? 60 : 30);
}

// Stores the switch and locks or frees the render scale slider with it, so the two always agree
// while the page is open.
void BarSettingsState::OnDynamicResolution(bool on) {
    settings_->SetDynamicResolution(on);
    view_->SetDynamicResolution(on);
}

// Writes the value for all modes, although the slider was filled from the game mode's scale.
void BarSettingsState::OnQualityChanged(float value) {
    settings_->SetRenderTextureScaleAllModes(value);
}

// Back action of the coin shop. It activates the page as a new visit, so left_ is cleared and the
// controls are bound again.
void BarSettingsState::Return() {
    bar().ActivateBehaviour<BarSettingsState>();
}

// ---- privacy page ----

void BarPrivacyState::OnEnter() {
    Sounds::Play("MenuOpen");
    view_ = View::Get<Core::ViewPrivacy>();
    bars_ = View::Get<ViewGlobalBars>();
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        barListeners_.Bind(bars_->back.Get(), [this] { OnBack(); });
        bars_->ShowBackButton(true);
        barListeners_.Bind(bars_->profile.Get(), [this] { bar().SwitchTo(BarPage::Profile); });
        barListeners_.Bind(bars_->upgrades.Get(), [this] { bar().SwitchTo(BarPage::Upgrades); });
        barListeners_.Bind(bars_->settings.Get(), [this] { bar().SwitchTo(BarPage::Settings); });
        bars_->Show();
    }
    if (view_ == nullptr) return;
    // The consent screen's view lies over everything at the first start; as a page it lies under the
    // top bars, which lead on from here.
    if (engine::Canvas* canvas = view_->GetComponentInParent<engine::Canvas>()) {
        // The order found on entry is kept for OnLeave. The same view also serves as the consent
        // screen, which would otherwise stay under the top bars.
        canvasOrder_ = canvas->sortingOrder();
        canvas->SetSortingOrder(PageSortingOrder);
    }
    using Policy = Core::PrivacyPolicy;
    // The policy buttons open their pages without leaving this one, so their handlers capture
    // nothing.
    view_->termsOfService->onClick.Add([] { Policy::OpenPage(Policy::TermsOfServiceUrl); });
    view_->analyticsPolicy->onClick.Add([] { Policy::OpenPage(Policy::AnalyticsPolicyUrl); });
    view_->adNetworkPolicy->onClick.Add([] { Policy::OpenPage(Policy::AdNetworkPolicyUrl); });
    view_->agree->onClick.Add([this] { OnAgree(); });
    // Shows the consent in force now. The toggle gets no listener here, so a change counts only
    // when OnAgree reads it.
    view_->personalizedAds->SetIsOnWithoutNotify(Core::Ads::personalizedAds);
    view_->Show();
}

void BarPrivacyState::OnUpdate() {
    if (engine::Input::TakeKeyDown(engine::KeyCode::Escape)) OnBack();
}

// Returns to the settings page instead of closing the bar, also when reached by Escape.
void BarPrivacyState::OnBack() {
    bar().SwitchTo(BarPage::Settings);
}

void BarPrivacyState::OnAgree() {
    // Read before the switch of page at the end. The answer is stored as 1 or 0 next to the
    // privacy version it was given for, and flushed before the ad service is told.
    const bool consent = view_->personalizedAds->isOn();
    engine::Prefs::SetInt("privacyVersion", CoreContext::privacyVersion);
    engine::Prefs::SetInt("personalizedAds", consent ? 1 : 0);
    engine::Prefs::Flush();
    Core::Ads::SetPersonalizedAds(consent);
    bar().SwitchTo(BarPage::Settings);
}

// The back button is switched off along with the bars; the settings page turns it on again when it
// opens.
void BarPrivacyState::OnLeave() {
    Sounds::Play("MenuClose");
    barListeners_.Release();
    if (bars_ != nullptr) {
        bars_->ShowBackButton(false);
        bars_->Hide();
    }
    if (view_ == nullptr) return;
    for (engine::Button* button : {view_->termsOfService.Get(), view_->analyticsPolicy.Get(),
                                   view_->adNetworkPolicy.Get(), view_->agree.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    view_->Hide();
    // Gives the canvas back the order saved on entry. The canvas is looked up again, as only the
    // number was kept.
    if (engine::Canvas* canvas = view_->GetComponentInParent<engine::Canvas>())
        canvas->SetSortingOrder(canvasOrder_);
}

// ---- language page ----

void BarChangeLanguageState::OnEnter() {
    Sounds::Play("MenuOpen");
    view_ = View::Get<ViewChangeLanguage>();
    bars_ = View::Get<ViewGlobalBars>();
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        if (engine::Button* back = bars_->back.Get()) back->gameObject()->SetActive(true);
        barListeners_.Bind(bars_->back.Get(), [this] { OnClose(); });
        barListeners_.Bind(bars_->profile.Get(), [this] { bar().SwitchTo(BarPage::Profile); });
        barListeners_.Bind(bars_->upgrades.Get(), [this] { bar().SwitchTo(BarPage::Upgrades); });
        // The settings button means the same as back here, because this page returns to the
        // settings page anyway.
        barListeners_.Bind(bars_->settings.Get(), [this] { OnClose(); });
        bars_->Show();
    }
    if (view_ == nullptr) return;
    view_->back->onClick.Add([this] { OnClose(); });
    view_->ok->onClick.Add([this] { OnClose(); });
    // Marks the first entry whose language is the current one and stops. It is set without
    // notifying, so marking it raises no change event; with no match, no entry is marked here.
    for (const engine::Ref<Quorvin::LanguageSelector>& entry : view_->languages)
        if (Quorvin::LanguageSelector* selector = entry.Get();
            selector != nullptr && selector->languageString == Quorvin::Localized::currentLanguage()) {
            selector->toggle->SetIsOnWithoutNotify(true);
            break;
        }
    view_->Show();
}

// Back, ok and the settings button all end here. Nothing is stored at this point, since OnLeave
// does it for every way out, including the switch to the profile or upgrades page.
void BarChangeLanguageState::OnClose() {
    bar().SwitchTo(BarPage::Settings);
}

void BarChangeLanguageState::OnLeave() {
    Sounds::Play("MenuClose");
    barListeners_.Release();
    if (bars_ != nullptr) bars_->Hide();
    if (view_ != nullptr) {
        view_->back->onClick.RemoveAllListeners();
        view_->ok->onClick.RemoveAllListeners();
        view_->Hide();
    }
    // Outside the check for the view, so the language is stored even if the view was not found. It
    // comes from Localized, not from the toggles, so what is stored is the language actually in
    // use.
    engine::Prefs::SetString("languageSelected", Quorvin::Localized::currentLanguage());
    engine::Prefs::Flush();
}

}  // namespace Quorvin::Orvex::Bar
