/*
 * Clears state held in statics, which scene changes alone would leave in place.
 */
#include "menus/process_state.h"

#include "ar_share/ar_support_checker.h"
#include "ar_share/scan/marker.h"
#include "ar_share/scan/scan_machine.h"
#include "menus/bar/bar_profile_page.h"
#include "menus/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
    ARSupportChecker::ResetStatics();
    Scan::Marker::ResetStatics();
    Scan::VideoRecording::makeBackend = nullptr;
    // Drops every subscriber, whoever added it; one that lives on must subscribe again.
    ItemDisplay::OnItemPreview.RemoveAllListeners();
    ItemDisplay::OnItemEquiped.RemoveAllListeners();
}

}  // namespace Quorvin::Orvex::Menus
