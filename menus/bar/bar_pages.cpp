// The pages the show operations open. Each page, once built, registers its state here.
#include "menus/bar/bar_machine.h"
#include "menus/bar/bar_store_pages.h"
#include "menus/bar/bar_upgrades_page.h"

namespace Quorvin::Orvex::Bar {

void RegisterBarPages() {
    BarMachine::RegisterPage<BarBuyCoinsState>(BarPage::BuyCoins);
    BarMachine::RegisterPage<BarShopErrorState>(BarPage::StoreError);
    BarMachine::RegisterPage<BarUpgradesState>(BarPage::Upgrades);
}

}  // namespace Quorvin::Orvex::Bar
