/*
 * Keeps one program-wide list of machines, each paired with the function that names its current
 * state, and walks it for a visitor. Entries are raw pointers, so a machine must be removed before
 * it dies.
 */
#include "framework/state_machine/machine_directory.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace BehaviourMachines {

std::vector<MachineDirectory::Entry>& MachineDirectory::Entries() {
    // Built on first use, so even a machine constructed during static initialisation finds it
    // ready.
    static std::vector<Entry> entries;
    return entries;
}

void MachineDirectory::Add(const engine::Behaviour* machine, CurrentStateName currentStateName) {
    Entries().push_back({machine, currentStateName});
}

void MachineDirectory::Remove(const engine::Behaviour* machine) {
    std::erase_if(Entries(), [machine](const Entry& e) { return e.machine == machine; });
}

void MachineDirectory::ForEach(const Visitor& visit) {
    // By index and re-reading the size: a visitor may create or destroy machines.
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        // A copy, because a machine added by the visitor can reallocate the vector and leave a
        // reference dangling.
        const Entry e = entries[i];
        visit(*e.machine, engine::TypeNameOf(typeid(*e.machine)), e.currentStateName(*e.machine));
    }
}

}  // namespace BehaviourMachines
