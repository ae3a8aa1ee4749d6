// BarMachine: the one persistent state machine of the overlay's pop-up pages (coin packs, purchase error,
// recharge, tickets, upgrades, profile, settings, privacy), shown over whatever scene is loaded. A scene
// state parks its own machine in a wait state and calls a static show operation with a back action that
// re-activates it; closing the page goes idle and pops that action. Every scene change leaves the bar idle
// with an empty stack, so no action outlives its scene.
//
// Sections: pages | the machine | show operations | closing | internals
#pragma once

#include <array>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/state_machine/behaviour_machine.h"
#include "overlay/bar_context.h"

namespace Quorvin::Orvex::Bar {

using BarMachineBase = BehaviourMachines::BehaviourMachine<BarContext>;
using BarBehaviour = BarMachineBase::Behaviour;
using BarUpdateBehaviour = BarMachineBase::UpdateBehaviour;
using BarEnumeratorBehaviour = BarMachineBase::EnumeratorBehaviour;

// ---- pages ----

// The pages the show operations open.
enum class BarPage {
    BuyCoins,
    StoreError,
    BuyRecharge,
    Tickets,
    Upgrades,
    Profile,
    Settings,
    Privacy,
    Language,
    Count
};

// "coin packs", "store error", ... as the "not built yet" errors name them.
std::string_view BarPageName(BarPage page);

// The state the bar rests in while no page is shown.
class BarIdleState final : public BarBehaviour {};

// Mixed into the recharge page: ShowBuyRecharge sets it once the page has been entered.
class BarNextLevelPage {
public:
    virtual ~BarNextLevelPage() = default;
    bool isNextLevel = false;
};

// ---- the machine ----

class BarMachine : public BarMachineBase {
public:
    // The live bar; logs "<color=red>Bar was not instantiated yet, call me later.</color>\n" and gives
    // none before the boot scene made it.
    static BarMachine* Instance();

    // Makes TState the page a show operation opens. The pages register themselves in RegisterBarPages
    // (bar_pages.cpp), which the creation step runs; tests may register their own first.
    template <class TState>
    static void RegisterPage(BarPage page) {
        activators_[static_cast<size_t>(page)] = [](BarMachine& bar) { bar.ActivateBehaviour<TState>(); };
    }
    // The same, unless a page is registered for it already (tests register theirs before the bar exists).
    template <class TState>
    static void RegisterPageUnlessSet(BarPage page) {
        if (!IsPageBuilt(page)) RegisterPage<TState>(page);
    }
    static bool IsPageBuilt(BarPage page) { return activators_[static_cast<size_t>(page)] != nullptr; }
    // Tests: forgets every registered page.
    static void ResetPagesForTests() { activators_ = {}; }

    void OnDestroy() override;

    // ---- show operations: each pushes onBack, then activates the page in place of the bar's state ----
    // A page not built yet throws engine::InvalidOperationException("<page> page is not built yet")
    // after logging it, and pushes nothing.

    static void ShowBuyCoins(BackAction onBack);
    static void ShowProfile(BackAction onBack, bool customizationEnabled);
    static void ShowUpgrades(BackAction onBack);
    static void ShowBuyRecharge(BackAction onBack, bool nextLevel);
    static void ShowSettings(BackAction onBack);
    static void ShowPrivacy(BackAction onBack);
    static void ShowTickets(BackAction onBack);
    static void ShowStoreError(BackAction onBack);

    // A switch from one page to another: activates the page without pushing a back action. A page not
    // built yet is logged and the bar stays where it is (false).
    bool SwitchTo(BarPage page);

    // ---- closing ----

    // A page's close: the bar goes idle (the page's leave step releases the top bars), then the top back
    // action runs.
    void Close();
    // Idle with an empty stack: what every scene change does.
    void Reset();

protected:
    void Initialize() override;

private:
    // ---- internals ----

    using Activator = void (*)(BarMachine&);

    // The live bar that opens page, or throws when the page or the bar is missing.
    static BarMachine* Opener(BarPage page, const BackAction& onBack);
    static void ShowPlain(BarPage page, BackAction onBack);
    void Open(BarPage page, BackAction onBack);
    // The selected drone, skin and trail back into CoreContext.
    void RestoreCosmetics();

    inline static engine::Ref<BarMachine> instance_;
    inline static std::array<Activator, static_cast<size_t>(BarPage::Count)> activators_{};
    engine::EventToken sceneLoadedToken_ = 0;
    int opening_ = 0;  // depth of page entries in progress
};

// Registers every page that is built with BarMachine::RegisterPage.
void RegisterBarPages();

}  // namespace Quorvin::Orvex::Bar
