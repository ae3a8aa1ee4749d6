// The pages the show operations open. Each page, once built, registers its state here.
#include "overlay/bar_machine.h"
#include "overlay/bar_profile_page.h"
#include "overlay/bar_recharge_page.h"
#include "overlay/bar_settings_pages.h"
#include "overlay/bar_store_pages.h"
#include "overlay/bar_tickets_page.h"
#include "overlay/bar_upgrades_page.h"

namespace Quorvin::Orvex::Bar {

// Ties nine BarPage values to the state types that serve them, one call per page and no value used
// twice. Names need not match: StoreError is served by BarShopErrorState. The profile page's entry
// names BarProfileState, the type that its own code and its list entries activate to come back
// from the coin page.
void RegisterBarPages() {
    BarMachine::RegisterPageUnlessSet<BarBuyCoinsState>(BarPage::BuyCoins);
    BarMachine::RegisterPageUnlessSet<BarShopErrorState>(BarPage::StoreError);
    BarMachine::RegisterPageUnlessSet<BarUpgradesState>(BarPage::Upgrades);
    BarMachine::RegisterPageUnlessSet<BarProfileState>(BarPage::Profile);
    BarMachine::RegisterPageUnlessSet<BarSettingsState>(BarPage::Settings);
    BarMachine::RegisterPageUnlessSet<BarPrivacyState>(BarPage::Privacy);
    BarMachine::RegisterPageUnlessSet<BarChangeLanguageState>(BarPage::Language);
    BarMachine::RegisterPageUnlessSet<BarBuyRechargeState>(BarPage::BuyRecharge);
    BarMachine::RegisterPageUnlessSet<BarAskTicketsState>(BarPage::Tickets);
}

}  // namespace Quorvin::Orvex::Bar
