// Object templates: object trees read from content (chunks, scenery, pickups, power-ups, effects, drone
// models, the laser rig) and the builder that turns one into a fresh tree of game objects. The format is
// described in content/run/README.md. Components are made by kind: the kinds of this folder are built in;
// other folders add theirs to ChunkComponentRegistry (the chunk entities, the laser).
//
// Sections: templates · component registry · links inside a tree being built · value readers
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

// --- templates --------------------------------------------------------------------------------------------

// One object tree of content. The root object is named as the asset; the template is also registered as
// the prefab of that name (RegisterRunPrefabs).
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;

    std::string name;     // the asset's name: the root object's name and the prefab's
    std::string source;   // the file it was read from, for messages
    nlohmann::json tree;  // the root object's description

    // A fresh copy below parent (the active scene's root when null), built inside a deferral of Awake, so
    // that every component has its fields before it wakes. Errors (engine::JsonError) name the file and the
    // field: an unknown component kind, a link that leads nowhere, a piece that does not exist.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
};

// A reusable piece (content/run/pieces): pickups, power-ups, effects, drone models and trails. Objects of
// other trees may start from a piece ("piece": name).
class PieceTemplate : public ObjectTemplate {};

// The scene's laser rig (content/run/lasers): beams, enemy drones and the points the patterns move.
class LaserRigTemplate : public ObjectTemplate {};

// --- component registry -----------------------------------------------------------------------------------

// Factories of the component kinds defined outside this folder. A factory adds its component(s) to the
// object from the component's description; it runs after every built-in component of the whole tree
// exists, in tree order, so it can link to colliders, renderers, triggers and objects anywhere in the tree.
class ChunkComponentRegistry {
public:
    using Factory = std::function<void(engine::GameObject& object, const engine::JsonView& component)>;

    // Registers (or replaces) the factory of a kind.
    static void Register(std::string kind, Factory factory);
    static bool Has(std::string_view kind);
    static void Unregister(std::string_view kind);
    // The kinds with a factory, sorted.
    static std::vector<std::string> Kinds();
    // The kinds this folder builds itself.
    static const std::vector<std::string_view>& BuiltInKinds();

    static const Factory* Find(std::string_view kind);
};

// --- links inside a tree being built ----------------------------------------------------------------------
// Links are paths of object names from the linking component's object: "" is the object itself, ".."
// its parent, "a/b" a descendant; "../Mover" a sibling.

// The object at a path (a string field). Throws engine::JsonError naming the field when none is there.
engine::GameObject& LinkedObject(engine::GameObject& from, const engine::JsonView& path);
engine::GameObject* FindLinkedObject(engine::GameObject& from, std::string_view path);

// The component T on the linked object. Throws naming the field when the object lacks one.
template <class T>
T& LinkedComponent(engine::GameObject& from, const engine::JsonView& path) {
    engine::GameObject& object = LinkedObject(from, path);
    T* component = object.GetComponent<T>();
    if (component == nullptr) path.Fail("object '" + object.name() + "' has no such component");
    return *component;
}

// The components T of the objects linked by an array of paths (an absent field gives none).
template <class T>
std::vector<T*> LinkedComponents(engine::GameObject& from, const engine::JsonView& component,
                                 std::string_view field) {
    std::vector<T*> out;
    if (!component.Has(field)) return out;
    engine::JsonView list = component.Member(field);
    out.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) out.push_back(&LinkedComponent<T>(from, list.Element(i)));
    return out;
}

// --- value readers ----------------------------------------------------------------------------------------

// [x, y, z]; a single number n reads as [n, n, n].
engine::Vector3 ReadVector3(const engine::JsonView& value);
engine::Vector3 ReadVector3(const engine::JsonView& object, std::string_view field, engine::Vector3 fallback);
// [x, y].
engine::Vector2 ReadVector2(const engine::JsonView& value);
// [r, g, b] or [r, g, b, a], each in [0, 1], or "#rrggbb" / "#rrggbbaa".
engine::Color ReadColor(const engine::JsonView& value);

}  // namespace Quorvin::Orvex::Game
