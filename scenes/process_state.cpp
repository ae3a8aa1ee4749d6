/*
 * Puts static state that outlives a scene back to its starting values, for the home, the scan and
 * the item previews.
 */
#include "scenes/process_state.h"

#include "overlay/bar_profile_page.h"
#include "scenes/home/home_main_state.h"
#include "scenes/scan/marker.h"
#include "scenes/scan/scan_machine.h"
#include "services/ar/ar_support_checker.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
    ARSupportChecker::ResetStatics();
    Scan::Marker::ResetStatics();
    // Without a factory, VideoRecording::Start gives up with a warning until one is set again.
    Scan::VideoRecording::makeBackend = nullptr;
    ItemDisplay::OnItemPreview.RemoveAllListeners();
    ItemDisplay::OnItemEquiped.RemoveAllListeners();
}

}  // namespace Quorvin::Orvex::Menus
