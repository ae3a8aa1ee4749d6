#include "framework/process_state.h"

#include "framework/camera_rig/observer.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"

namespace Quorvin::Framework {

void ResetProcessState() {
    // A second launch in one process must register its own sound library, not find the last one's.
    Sounds::Reset();
    Orvex::View::ResetRegistry();
    TimeProvider::ResetClock();
    Localized::Reset();
    Marrowby::Observers::Observer::ResetInstance();
}

}  // namespace Quorvin::Framework
