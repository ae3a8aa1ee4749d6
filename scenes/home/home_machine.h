// HomeMachine: the home scene's machine, the hub between the modes. Its states (the main menu, the pilot
// choice, the AR error message, the wait state of the overlay pages and the daily entry) all run on the
// base layer and replace each other.
#pragma once

#include "engine/core/object.h"
#include "framework/state_machine/behaviour_machine.h"
#include "scenes/home/home_context.h"

namespace Quorvin::Orvex::Home {

class HomeMachine final : public BehaviourMachines::BehaviourMachine<HomeContext> {
public:
    // The live home machine, set when it starts; null while the home scene is not loaded.
    static HomeMachine* instance() { return instance_.Get(); }

    // Opens the daily entry screen on the live home machine; nothing without one.
    static void ActivateChallenges();
    // Opens the statistics screen on the live home machine (no button of the game does); false without one.
    static bool ActivateStats();

    void Start() override;

private:
    inline static engine::Ref<HomeMachine> instance_;
};

using HomeBehaviour = BehaviourMachines::BehaviourMachine<HomeContext>::Behaviour;
using HomeUpdateBehaviour = BehaviourMachines::BehaviourMachine<HomeContext>::UpdateBehaviour;
using HomeEnumeratorBehaviour = BehaviourMachines::BehaviourMachine<HomeContext>::EnumeratorBehaviour;

}  // namespace Quorvin::Orvex::Home
