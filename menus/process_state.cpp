#include "menus/process_state.h"

#include "menus/bar/bar_profile_page.h"
#include "menus/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
    ItemDisplay::OnItemPreview.RemoveAllListeners();
    ItemDisplay::OnItemEquiped.RemoveAllListeners();
}

}  // namespace Quorvin::Orvex::Menus
