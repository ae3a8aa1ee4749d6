// Sections: pages | instance | creation | show operations | closing | cosmetics
#include "overlay/bar_machine.h"

#include <string>
#include <vector>

#include "data/run/cosmetics.h"
#include "data/run/game_settings.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "framework/ui_kit/ui_kit.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Bar {

using Core::CoreContext;

// ---- pages ----

std::string_view BarPageName(BarPage page) {
    switch (page) {
        case BarPage::BuyCoins:
            return "coin packs";
        case BarPage::StoreError:
            return "store error";
        case BarPage::BuyRecharge:
            return "recharge";
        case BarPage::Tickets:
            return "tickets";
        case BarPage::Upgrades:
            return "upgrades";
        case BarPage::Profile:
            return "profile";
        case BarPage::Settings:
            return "settings";
        case BarPage::Privacy:
            return "privacy";
        case BarPage::Language:
            return "language";
        case BarPage::Count:
            break;
    }
    return "unknown";
}

// ---- instance ----

BarMachine* BarMachine::Instance() {
    BarMachine* bar = instance_.Get();
    if (bar == nullptr)
        engine::Debug::Log("<color=red>Bar was not instantiated yet, call me later.</color>\n");
    return bar;
}

// ---- creation ----

void BarMachine::Initialize() {
    BarMachineBase::Initialize();
    instance_ = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    RestoreCosmetics();
    RegisterBarPages();
    // A back action points into the scene that opened the page; once that scene is replaced the action
    // (and the page shown over it) must not outlive it.
    sceneLoadedToken_ =
        engine::SceneManager::sceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode mode) {
            if (mode == engine::LoadSceneMode::Single) Reset();
        });
}

void BarMachine::OnDestroy() {
    if (sceneLoadedToken_ != 0) engine::SceneManager::sceneLoaded.Remove(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    if (instance_.Get() == this) instance_ = nullptr;
}

// ---- show operations ----

namespace {
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
}  // namespace

// The bar that will show `page`, or none: a page not built yet (or no bar at all) is logged as an error
// and the caller is sent back at the next frame, so a screen is never left waiting for a page that cannot
// open.
BarMachine* BarMachine::Opener(BarPage page, const BackAction& onBack) {
    const std::string name(BarPageName(page));
    BarMachine* bar = Instance();
    if (!IsPageBuilt(page) || bar == nullptr) {
        const std::string message =
            bar == nullptr ? "no overlay bar to show the " + name + " page" : name + " page is not built yet";
        engine::Debug::LogError(message);
        // Said on screen too, so that the button does not look dead.
        if (bar != nullptr) UiKit::Notice::Show(Capitalised(message));
        // Never at once: the caller is usually inside a state's entry, which the return would re-enter.
        onBack.InvokeNextFrame();
        return nullptr;
    }
    return bar;
}

void BarMachine::Open(BarPage page, BackAction onBack) {
    context.AddBackAction(std::move(onBack));
    ++opening_;
    try {
        activators_[static_cast<size_t>(page)](*this);
    } catch (...) {
        --opening_;
        throw;
    }
    --opening_;
}

void BarMachine::ShowBuyCoins(BackAction onBack) {
    BarMachine* bar = Opener(BarPage::BuyCoins, onBack);
    if (bar == nullptr) return;
    bar->context.storeReturnsTo = BarContext::StoreReturnsTo::None;
    bar->Open(BarPage::BuyCoins, std::move(onBack));
}

void BarMachine::ShowProfile(BackAction onBack, bool customizationEnabled) {
    BarMachine* bar = Opener(BarPage::Profile, onBack);
    if (bar == nullptr) return;
    bar->context.customizationEnabled = customizationEnabled;
    bar->Open(BarPage::Profile, std::move(onBack));
}

void BarMachine::ShowBuyRecharge(BackAction onBack, bool nextLevel) {
    BarMachine* bar = Opener(BarPage::BuyRecharge, onBack);
    if (bar == nullptr) return;
    bar->Open(BarPage::BuyRecharge, std::move(onBack));
    // After the entry: the page reads the flag only when the player takes an offer.
    if (auto* page = dynamic_cast<BarNextLevelPage*>(bar->GetCurrentBehaviour()))
        page->isNextLevel = nextLevel;
}

void BarMachine::ShowPlain(BarPage page, BackAction onBack) {
    if (BarMachine* bar = Opener(page, onBack)) bar->Open(page, std::move(onBack));
}

void BarMachine::ShowUpgrades(BackAction onBack) {
    ShowPlain(BarPage::Upgrades, std::move(onBack));
}
void BarMachine::ShowSettings(BackAction onBack) {
    ShowPlain(BarPage::Settings, std::move(onBack));
}
void BarMachine::ShowPrivacy(BackAction onBack) {
    ShowPlain(BarPage::Privacy, std::move(onBack));
}
void BarMachine::ShowTickets(BackAction onBack) {
    ShowPlain(BarPage::Tickets, std::move(onBack));
}
void BarMachine::ShowStoreError(BackAction onBack) {
    ShowPlain(BarPage::StoreError, std::move(onBack));
}

bool BarMachine::SwitchTo(BarPage page) {
    if (!IsPageBuilt(page)) {
        engine::Debug::LogError(std::string(BarPageName(page)) + " page is not built yet");
        return false;
    }
    activators_[static_cast<size_t>(page)](*this);
    return true;
}

// ---- closing ----

void BarMachine::Close() {
    ActivateBehaviour<BarIdleState>();
    // A page that closes while it is being opened returns at the next frame, not into its opener's
    // entry.
    if (opening_ > 0)
        context.GoBackNextFrame();
    else
        context.GoBack();
}

void BarMachine::Reset() {
    context.ClearBackActions();
    if (GetCurrentBehaviour() != nullptr && !IsInForeground<BarIdleState>())
        ActivateBehaviour<BarIdleState>();
    // A page's leave step cannot push, but clear again in case one did.
    context.ClearBackActions();
}

// ---- cosmetics ----

namespace {

// Every entry whose id equals the stored one is assigned (the last wins); still unset, the first entry.
template <class T>
void Restore(const T*& selected, const std::vector<const T*>& list, std::string_view key) {
    const std::string stored = engine::Prefs::GetString(key, "");
    for (const T* entry : list)
        if (entry != nullptr && entry->id == stored) selected = entry;
    if (selected == nullptr && !list.empty()) selected = list.front();
}

}  // namespace

void BarMachine::RestoreCosmetics() {
    const Game::GameSettings* settings = context.gameSettings;
    if (settings == nullptr) return;
    Restore(CoreContext::droneDefinition, settings->droneDefinitions, "SelectedDrone");
    Restore(CoreContext::skinDefinition, settings->skinDefinitions, "SelectedSkin");
    Restore(CoreContext::trailDefinition, settings->trailDefinitions, "SelectedTrail");
}

}  // namespace Quorvin::Orvex::Bar
