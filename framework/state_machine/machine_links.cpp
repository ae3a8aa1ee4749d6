/*
 * Finds the links a machine lacks and turns them into a single error. StartsWithLinks collects the
 * names through Missing, has DescribeMissingLinks word them, then logs the message and passes the
 * same text on as the reason for refusing the scene. The checks run through closures over the
 * machine's own fields, so each call sees their current values.
 */
#include "framework/state_machine/machine_links.h"

#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace BehaviourMachines {

std::vector<std::string> MachineLinks::Missing() const {
    std::vector<std::string> missing;
    for (const Link& link : links_)
        if (!link.isSet()) missing.push_back(link.name);
    return missing;
}

std::vector<std::string> MachineLinks::Names() const {
    std::vector<std::string> names;
    for (const Link& link : links_) names.push_back(link.name);
    return names;
}

bool MachineLinks::UnsetForTests(std::string_view name) const {
    for (const Link& link : links_) {
        if (link.name != name) continue;
        // Allowed in a const method because it writes through the captured reference to the
        // machine's field, not to this object.
        link.unset();
        return true;
    }
    return false;
}

std::string DescribeMissingLinks(const std::vector<std::string>& missing) {
    std::string names;
    // For a and b, names grows from 'a' to 'a', 'b', and the result reads "links 'a', 'b' are not
    // set".
    for (const std::string& name : missing) names += (names.empty() ? "'" : ", '") + name + "'";
    return (missing.size() == 1 ? "link " : "links ") + names + (missing.size() == 1 ? " is" : " are") +
           " not set";
}

bool StartsWithLinks(engine::Behaviour& machine, const MachineLinks& links) {
    const std::vector<std::string> missing = links.Missing();
    if (missing.empty()) return true;
    engine::Scene* scene = machine.gameObject()->scene();
    const std::string error = engine::TypeNameOf(typeid(machine)) + " in scene '" +
                              (scene != nullptr ? scene->name() : std::string("?")) +
                              "' cannot start: " + DescribeMissingLinks(missing);
    engine::Debug::LogError(error);
    // The persistent scene is not refused; its machine just gets the error and the false result.
    if (scene != nullptr && scene != engine::SceneManager::PersistentScene())
        engine::SceneManager::RefuseScene(*scene, error);
    return false;
}

}  // namespace BehaviourMachines
