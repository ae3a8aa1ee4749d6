// MachineDirectory: the state machines alive right now, for tooling (script dumps and checks).
// Machines add themselves when they are constructed and leave when they are destroyed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
}

namespace BehaviourMachines {

class MachineDirectory {
public:
    using Visitor = std::function<void(const engine::Behaviour& machine, const std::string& machineTypeName,
                                       const std::string& currentStateTypeName /*empty when none*/)>;
    // In creation order.
    static void ForEach(const Visitor& visit);

    // The full type name of the machine's top state, or empty.
    using CurrentStateName = std::string (*)(const engine::Behaviour& machine);
    static void Add(const engine::Behaviour* machine, CurrentStateName currentStateName);
    static void Remove(const engine::Behaviour* machine);

private:
    struct Entry {
        const engine::Behaviour* machine;
        CurrentStateName currentStateName;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace BehaviourMachines
