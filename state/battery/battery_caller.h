// BatteryCaller: the battery's ticker. Sits on the core's persistent object so that it keeps ticking
// across scene loads; each frame it runs the battery's timer and the camera's ease-out.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace Quorvin::Orvex::Core::StateHelper {
class Controller;
}

namespace Quorvin::Orvex::Core::Battery {

class Controller;

class BatteryCaller : public engine::Behaviour {
public:
    // Fetched from the core on the first update: the core builds its controllers when it wakes, after
    // the boot scene has linked this caller.
    Controller* battery = nullptr;
    StateHelper::Controller* stateHelper = nullptr;
    std::function<Controller*()> fetchBattery;
    std::function<StateHelper::Controller*()> fetchStateHelper;

    void Update() override;
};

}  // namespace Quorvin::Orvex::Core::Battery
