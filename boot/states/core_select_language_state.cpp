/*
 * Lets the player choose a language before the rest of the game starts. OnEnter marks the current
 * language in the list, OnLeave stores whichever language is current by then, and OnClose picks
 * the next state from the stored consent version.
 */
#include "boot/states/core_select_language_state.h"

#include "boot/states/core_privacy_state.h"
#include "boot/states/core_scene_states.h"
#include "boot/views/view_select_language.h"
#include "engine/storage/prefs.h"
#include "engine/ui/toggle.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "services/ads/ads.h"

namespace Quorvin::Orvex::Core {

void CoreSelectLanguageState::OnEnter() {
    TimeProvider::timeScale = 1.0f;
    view = View::Get<ViewSelectLanguage>();
    // Guarantees a current language, so that an entry can be matched below and OnLeave has a name
    // to store.
    if (Localized::currentLanguage().empty()) Localized::LoadLanguage("english");
    for (const engine::Ref<LanguageSelector>& entry : view->languages) {
        LanguageSelector* selector = entry.Get();
        if (selector == nullptr || selector->languageString != Localized::currentLanguage()) continue;
        if (engine::Toggle* toggle = selector->toggle.Get()) toggle->SetIsOn(true);
        break;
    }
    view->ok->onClick.Add([this] { OnClose(); });
    view->Show();
}

void CoreSelectLanguageState::OnLeave() {
    view->Hide();
    view->ok->onClick.RemoveAllListeners();
    engine::Prefs::SetString("languageSelected", Localized::currentLanguage());
    engine::Prefs::Save();
}

void CoreSelectLanguageState::OnClose() {
    // A missing key reads as 0. Ads start here when the stored consent matches the current
    // version; otherwise CorePrivacyState starts them after agreement.
    if (engine::Prefs::GetInt("privacyVersion", 0) == CoreContext::privacyVersion) {
        Ads::Initialize();
        machine->ActivateBehaviour<CoreHomeState>();
    } else {
        machine->ActivateBehaviour<CorePrivacyState>();
    }
}

}  // namespace Quorvin::Orvex::Core
