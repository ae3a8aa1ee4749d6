// The links every run machine (story level, daily, endless) hands its states unchecked: the drone, the
// settings, the laser, the picture the run is drawn into and the power-up templates.
#pragma once

#include "framework/state_machine/machine_links.h"

namespace Quorvin::Orvex::Game {

template <class TRunMachine>
void DeclareRunLinks(BehaviourMachines::MachineLinks& links, TRunMachine& machine) {
    links.Add("player", machine.player)
        .Add("settings", machine.settings)
        .Add("globalLaser", machine.globalLaser)
        .Add("renderTextureTarget", machine.renderTextureTarget)
        .Add("powerups", machine.powerups);
}

}  // namespace Quorvin::Orvex::Game
