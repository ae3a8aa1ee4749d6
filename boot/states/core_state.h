// The base types of the core machine's states.
#pragma once

#include "framework/state_machine/behaviour_machine.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Core {

using CoreMachineBase = BehaviourMachines::BehaviourMachine<CoreContext>;
using CoreBehaviour = CoreMachineBase::Behaviour;
using CoreEnumeratorBehaviour = CoreMachineBase::EnumeratorBehaviour;

}  // namespace Quorvin::Orvex::Core
