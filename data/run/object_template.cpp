// Sections: component registry · links · value readers · built-in components · building a tree
#include "data/run/object_template.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "data/triggers/pooled_effect.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/registry.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace Quorvin::Orvex::Game {

using engine::GameObject;
using engine::JsonView;

// --- component registry -----------------------------------------------------------------------------------

namespace {

// A function-local static is built on first use, so another source file may register a kind from
// its own static initialiser without depending on initialisation order. The transparent
// std::less<> lets lookups take a string_view without making a string.
std::map<std::string, ChunkComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ChunkComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

// Assigning through operator[] is what makes a second registration replace the first. A factory
// under a built-in name is stored but not used by Instantiate, which tests for built-in kinds
// first.
void ChunkComponentRegistry::Register(std::string kind, Factory factory) {
    Factories()[std::move(kind)] = std::move(factory);
}

// Looks at registered factories only, so a built-in kind such as "collider" is not reported unless
// someone registered that name too.
bool ChunkComponentRegistry::Has(std::string_view kind) {
    return Factories().find(kind) != Factories().end();
}

// Does nothing for an unknown kind. Erasing ends the life of the factory, so a pointer obtained
// earlier from Find for this kind must not be used afterwards.
void ChunkComponentRegistry::Unregister(std::string_view kind) {
    if (auto it = Factories().find(kind); it != Factories().end()) Factories().erase(it);
}

// The names are copied out in the map's key order, so the list stays valid while kinds are
// registered or removed later.
std::vector<std::string> ChunkComponentRegistry::Kinds() {
    std::vector<std::string> kinds;
    for (const auto& entry : Factories()) kinds.push_back(entry.first);
    return kinds;
}

// This list must match the branches of AddBuiltIn. A kind listed here without a branch would be
// skipped silently, since Instantiate ignores the returned bool; a branch whose kind is not listed
// here would never run, and the kind would be looked up among the factories instead.
const std::vector<std::string_view>& ChunkComponentRegistry::BuiltInKinds() {
    static const std::vector<std::string_view> kinds = {
        "gameplayChunk",   "worldChunk", "collider",  "trigger",      "powerupSpawn",
        "tutorialTrigger", "mesh",       "particles", "pooledEffect", "animator",
        "rigidbody",       "trail",      "droneRig",  "droneTrails",  "droneCtrl"};
    return kinds;
}

// The pointer leads into the map. Map nodes do not move, so registering other kinds leaves it
// valid; only removing this kind ends it.
const ChunkComponentRegistry::Factory* ChunkComponentRegistry::Find(std::string_view kind) {
    auto it = Factories().find(kind);
    return it == Factories().end() ? nullptr : &it->second;
}

// --- links ------------------------------------------------------------------------------------------------

GameObject* FindLinkedObject(GameObject& from, std::string_view path) {
    // Consumes the path one step at a time, moving through the transform hierarchy. For "../Mover"
    // the first step goes to the parent and the second to its child named Mover.
    engine::Transform* at = from.transform();
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" and "a/b/" lead to the same places as "a/b".
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // Above a top-level transform this becomes null, which ends the loop and makes the
            // lookup fail. From a template's root the step can leave the tree and reach the parent
            // given to Instantiate.
            at = at->parent();
            continue;
        }
        // Only direct children are compared. When siblings share a name the first one wins, so
        // linked objects need names that are unique among their siblings.
        engine::Transform* next = nullptr;
        for (engine::Transform* child : at->children()) {
            if (child->gameObject()->name() == step) {
                next = child;
                break;
            }
        }
        at = next;
    }
    return at != nullptr ? at->gameObject() : nullptr;
}

// The strict form of FindLinkedObject, for links that must exist. Fail throws, so the dereference
// below it is not reached with null.
GameObject& LinkedObject(GameObject& from, const JsonView& path) {
    const std::string text = path.AsString();
    GameObject* found = FindLinkedObject(from, text);
    if (found == nullptr) path.Fail("no object at '" + text + "' from '" + from.name() + "'");
    return *found;
}

// --- value readers ----------------------------------------------------------------------------------------

engine::Vector3 ReadVector3(const JsonView& value) {
    // The number form is tested before the array form, so "scale": 2 gives (2, 2, 2).
    if (value.Raw().is_number()) return engine::Vector3(value.AsFloat());
    if (!value.Raw().is_array() || value.Size() != 3) value.Fail("expected [x, y, z] or a number");
    return {value.Element(0).AsFloat(), value.Element(1).AsFloat(), value.Element(2).AsFloat()};
}

// The fallback covers an absent field only. A field that is present with the wrong shape, such as
// an array of two, fails instead of being replaced quietly.
engine::Vector3 ReadVector3(const JsonView& object, std::string_view field, engine::Vector3 fallback) {
    return object.Has(field) ? ReadVector3(object.Member(field)) : fallback;
}

// Unlike ReadVector3 this has no single-number form; anything but an array of exactly two elements
// fails.
engine::Vector2 ReadVector2(const JsonView& value) {
    if (!value.Raw().is_array() || value.Size() != 2) value.Fail("expected [x, y]");
    return {value.Element(0).AsFloat(), value.Element(1).AsFloat()};
}

// Accepts two notations and brings both to floats in [0, 1]. The string form is tried first;
// whatever is not a string must be an array of three or four numbers.
engine::Color ReadColor(const JsonView& value) {
    if (value.Raw().is_string()) {
        const std::string text = value.AsString();
        // The digits are checked from index 1, past the '#'. The check has to come before the
        // conversion, because strtol stops quietly at a character it can't read and would turn a
        // typing error into a wrong colour.
        const bool shape = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shape) value.Fail("expected \"#rrggbb\" or \"#rrggbbaa\"");
        // Channel i takes the two digits at 1 + 2 * i. In "#ff8000" channel 1 starts at index 3,
        // reads "80", which is 128, and gives 128 / 255, about 0.502.
        auto channel = [&](size_t i) {
            return static_cast<float>(std::strtol(text.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        // Channel 3 exists only in the nine-character form; the shorter one is opaque.
        return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
    }
    if (!value.Raw().is_array() || (value.Size() != 3 && value.Size() != 4))
        value.Fail("expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    // The loop overwrites only the elements that are given, so with three of them the alpha keeps
    // its starting value.
    engine::Color c{1.0f};
    for (size_t i = 0; i < value.Size(); ++i) {
        c[static_cast<int>(i)] = value.Element(i).AsFloat();
        // Failing on the element rather than on the whole array makes the message point at the
        // channel that is out of range. A colour written as 0 to 255 is caught here.
        if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f)
            value.Element(i).Fail("must lie in [0, 1]");
    }
    return c;
}

// --- built-in components ----------------------------------------------------------------------------------

namespace {

// Loads an asset by the name in a field. A loading error is raised again through the field, so the
// message tells which place in the content asked for the asset. Fail throws, which is why nothing
// is returned after the catch.
template <class T>
const T* LinkedAsset(const JsonView& field) {
    const std::string name = field.AsString();
    try {
        return engine::Assets::Load<T>(name);
    } catch (const std::exception& e) {
        field.Fail(e.what());
    }
}

// An unknown name fails here, so the returned optional holds a value and the callers dereference
// it without a test.
std::optional<TriggerType> TriggerTypeField(const JsonView& field) {
    const std::string name = field.AsString();
    std::optional<TriggerType> type = TriggerTypeFromName(name);
    if (!type) field.Fail("unknown trigger type '" + name + "'");
    return type;
}

// Adds one collider of the named shape. Sizes that are absent keep what the new component starts
// with. AddTrigger also calls this with a nested description, which therefore takes the same
// fields as a "collider" component.
void AddCollider(GameObject& object, const JsonView& c) {
    const std::string shape = c.String("shape");
    engine::Collider* collider = nullptr;
    if (shape == "box") {
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->center = ReadVector3(c, "center", box->center);
        box->size = ReadVector3(c, "size", box->size);
        collider = box;
    } else if (shape == "sphere") {
        auto* sphere = object.AddComponent<engine::SphereCollider>();
        sphere->center = ReadVector3(c, "center", sphere->center);
        sphere->radius = c.Float("radius", sphere->radius);
        collider = sphere;
    } else if (shape == "capsule") {
        auto* capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule->center = ReadVector3(c, "center", capsule->center);
        capsule->radius = c.Float("radius", capsule->radius);
        capsule->height = c.Float("height", capsule->height);
        capsule->direction = c.Int("direction", capsule->direction);
        // Checked after the assignment, but still before the component can wake, since Instantiate
        // defers Awake. A value of 3 ends the build.
        if (capsule->direction < 0 || capsule->direction > 2) c.Member("direction").Fail("must be 0, 1 or 2");
        collider = capsule;
    } else {
        c.Member("shape").Fail("unknown shape '" + shape + "' (expected box, sphere or capsule)");
    }
    // Colliders from content are triggers by default; a solid one has to say "isTrigger": false.
    collider->SetIsTrigger(c.Bool("isTrigger", true));
    collider->SetEnabled(c.Bool("enabled", true));
}

// Returns a reference to the cached pointer, which stays valid because map nodes do not move. As
// the mesh is shared, changing it would change every object that uses the same primitive.
const std::shared_ptr<engine::Mesh>& Primitive(const JsonView& field) {
    // One mesh per primitive, shared by every copy: building a pooled chunk adds no geometry.
    static std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
    const std::string name = field.AsString();
    // A name gets into the cache only after its mesh was made. An unknown name fails further down
    // and leaves no empty entry behind.
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    if (name == "cube")
        mesh = engine::Mesh::CreateCube();
    else if (name == "sphere")
        mesh = engine::Mesh::CreateSphere();
    else if (name == "quad")
        mesh = engine::Mesh::CreateQuad();
    else if (name == "cylinder")
        mesh = engine::Mesh::CreateCylinder();
    else
        field.Fail("unknown primitive '" + name + "' (expected cube, sphere, quad or cylinder)");
    mesh->name = name;
    return meshes.emplace(name, std::move(mesh)).first->second;
}

// Adds the filter and the renderer together. The material is found by name, so objects that need
// no colour of their own can share one.
void AddMesh(GameObject& object, const JsonView& c) {
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(Primitive(c.Member("primitive")));
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    const engine::Color color = c.Has("color") ? ReadColor(c.Member("color")) : engine::Color{1.0f};
    // The default material name is built from the colour's bytes, so equal colours come to the
    // same name. Opaque red gives "run#ff0000ff".
    const engine::Color32 bytes = engine::Color32::From(color);
    const std::string name =
        c.String("material", fmt::format("run#{:02x}{:02x}{:02x}{:02x}", bytes.r, bytes.g, bytes.b, bytes.a));
    std::shared_ptr<engine::Material> material = engine::Material::Shared(name);
    // White is only a starting value: without a "color" field, a named material that already has
    // _Color keeps it. A colour that is given is written in either case.
    if (c.Has("color") || !material->HasProperty("_Color")) material->SetColor(color);
    renderer->SetSharedMaterial(std::move(material));
}

// Each number and flag falls back to the value the new component already has, so a description
// lists only what differs.
void AddParticles(GameObject& object, const JsonView& c) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    // Must be a reference; a copy would take the assignments and leave the component unchanged.
    auto& main = particles->main;
    main.duration = c.Float("duration", main.duration);
    main.loop = c.Bool("loop", main.loop);
    main.startLifetime = c.Float("startLifetime", main.startLifetime);
    main.startSpeed = c.Float("startSpeed", main.startSpeed);
    main.startSize = c.Float("startSize", main.startSize);
    if (c.Has("startColor")) main.startColor = ReadColor(c.Member("startColor"));
    // Set while Awake is still deferred, so the system has its final setting when it wakes.
    main.playOnAwake = c.Bool("playOnAwake", main.playOnAwake);
}

// The colours are tested with Has because ReadColor takes no fallback; absent ones keep the
// renderer's own values.
void AddTrail(GameObject& object, const JsonView& c) {
    auto* trail = object.AddComponent<engine::TrailRenderer>();
    trail->time = c.Float("time", trail->time);
    trail->minVertexDistance = c.Float("minVertexDistance", trail->minVertexDistance);
    trail->startWidth = c.Float("startWidth", trail->startWidth);
    trail->endWidth = c.Float("endWidth", trail->endWidth);
    if (c.Has("startColor")) trail->startColor = ReadColor(c.Member("startColor"));
    if (c.Has("endColor")) trail->endColor = ReadColor(c.Member("endColor"));
    trail->emitting = c.Bool("emitting", trail->emitting);
}

// The animator receives a plain pointer to the controller, which the loaded RunAnimator asset goes
// on owning.
void AddAnimator(GameObject& object, const JsonView& c) {
    auto* animator = object.AddComponent<engine::Animator>();
    // Without a controller the animator still keeps the parameters it is given (for the code that sets them).
    if (c.Has("controller"))
        animator->SetRuntimeAnimatorController(
            LinkedAsset<RunAnimator>(c.Member("controller"))->controller.get());
    animator->SetSpeed(c.Float("speed", 1.0f));
}

// The nested "collider" is a shortcut for a separate collider component on the same object;
// without it the object gets no collider from here.
void AddTrigger(GameObject& object, const JsonView& c) {
    if (c.Has("collider")) AddCollider(object, c.Member("collider"));
    auto* trigger = object.AddComponent<Trigger>();
    trigger->type = *TriggerTypeField(c.Member("type"));
    trigger->hideOnTrigger = c.Bool("hideOnTrigger", false);
    // The cast restricts the assignment to the LaserDescription part, leaving type and
    // hideOnTrigger as set above. This happens for every trigger type, so one that has nothing to
    // do with the laser simply carries the defaults.
    static_cast<LaserDescription&>(*trigger) = ReadLaserDescription(c);
}

// Treats an absent field and an explicit null alike. A path that is given must lead somewhere, or
// the build fails.
engine::GameObject* OptionalLink(GameObject& object, const JsonView& c, std::string_view field) {
    if (!c.Has(field) || c.Member(field).Raw().is_null()) return nullptr;
    return &LinkedObject(object, c.Member(field));
}

// Same rule as OptionalLink, with the further demand that the object found has the component T.
template <class T>
T* OptionalLinkedComponent(GameObject& object, const JsonView& c, std::string_view field) {
    if (!c.Has(field) || c.Member(field).Raw().is_null()) return nullptr;
    return &LinkedComponent<T>(object, c.Member(field));
}

// Built-in kinds; false for a kind that is not one.
bool AddBuiltIn(GameObject& object, const JsonView& c, const std::string& kind) {
    // First pass over the components: it creates them and reads their plain values. Pointers to
    // other parts of the tree are left to LinkBuiltIn, because the target of a link may come later
    // in the list.
    if (kind == "gameplayChunk") {
        auto* chunk = object.AddComponent<GameplayChunk>();
        ReadGameplayChunkFields(c, *chunk);
    } else if (kind == "worldChunk") {
        // Links to the landmarks are made after the whole tree exists (see BuildTree).
        auto* chunk = object.AddComponent<WorldChunk>();
        chunk->size = ReadWorldChunkSize(c);
        chunk->chunkType =
            c.Enum<WorldChunkFields::ChunkType>("chunkType",
                                                {{"World", WorldChunkFields::ChunkType::World},
                                                 {"Monument", WorldChunkFields::ChunkType::Monument}},
                                                WorldChunkFields::ChunkType::World);
    } else if (kind == "collider") {
        AddCollider(object, c);
    } else if (kind == "trigger") {
        AddTrigger(object, c);
    } else if (kind == "powerupSpawn") {
        object.AddComponent<PowerupSpawn>()->type = *TriggerTypeField(c.Member("type"));
    } else if (kind == "tutorialTrigger") {
        // Links are made after the whole tree exists.
        auto* trigger = object.AddComponent<TutorialTrigger>();
        // No fallback is passed for the type, unlike the two flags below it.
        trigger->type = c.Enum<TutorialTriggerType>(
            "type", {{"Placement", TutorialTriggerType::Placement},
                     {"AvoidObstacle1Goal", TutorialTriggerType::AvoidObstacle1Goal},
                     {"AvoidObstacle2Goal", TutorialTriggerType::AvoidObstacle2Goal},
                     {"DrainTutorial", TutorialTriggerType::DrainTutorial}});
        trigger->disabledOnStart = c.Bool("disabledOnStart", false);
        trigger->hideOnTrigger = c.Bool("hideOnTrigger", false);
    } else if (kind == "mesh") {
        AddMesh(object, c);
    } else if (kind == "particles") {
        AddParticles(object, c);
    } else if (kind == "pooledEffect") {
        object.AddComponent<PooledEffect>();
    } else if (kind == "animator") {
        AddAnimator(object, c);
    } else if (kind == "rigidbody") {
        auto* body = object.AddComponent<engine::Rigidbody>();
        // Bodies are kinematic and free of gravity unless the content says otherwise, so they stay
        // where the code puts them.
        body->isKinematic = c.Bool("isKinematic", true);
        body->useGravity = c.Bool("useGravity", false);
    } else if (kind == "trail") {
        AddTrail(object, c);
    } else if (kind == "droneRig") {
        object.AddComponent<DroneRig>();
    } else if (kind == "droneTrails") {
        object.AddComponent<DroneTrails>();
    } else if (kind == "droneCtrl") {
        object.AddComponent<DroneCtrl>();
    } else {
        // Nothing has been added to the object at this point.
        return false;
    }
    return true;
}

// Links of built-in components, once every built-in component of the tree exists.
void LinkBuiltIn(GameObject& object, const JsonView& c, const std::string& kind) {
    // Second pass: fetches the component made by AddBuiltIn from the same object and fills in its
    // pointers. Kinds without links match no branch and are left alone.
    if (kind == "worldChunk") {
        auto* chunk = object.GetComponent<WorldChunk>();
        chunk->monuments.clear();
        if (c.Has("monuments")) {
            JsonView list = c.Member("monuments");
            for (size_t i = 0; i < list.Size(); ++i)
                chunk->monuments.push_back(&LinkedObject(object, list.Element(i)));
        }
    } else if (kind == "tutorialTrigger") {
        auto* trigger = object.GetComponent<TutorialTrigger>();
        trigger->nextTrigger = OptionalLinkedComponent<TutorialTrigger>(object, c, "nextTrigger");
        // An explicit link wins over the object's own collider. The fallback does not depend on
        // the order of the component list, since the first pass has already added all built-in
        // colliders.
        trigger->collider = c.Has("collider")
                                ? &LinkedComponent<engine::Collider>(object, c.Member("collider"))
                                : object.GetComponent<engine::Collider>();
        if (trigger->collider == nullptr)
            c.Fail("a tutorial trigger needs a collider on its object or a 'collider' link");
        trigger->animator = OptionalLinkedComponent<engine::Animator>(object, c, "animator");
    } else if (kind == "pooledEffect") {
        auto* effect = object.GetComponent<PooledEffect>();
        // Works as for the tutorial trigger: the link first, then a particle system on the same
        // object, and a failure when there is neither.
        effect->particle = c.Has("particle")
                               ? &LinkedComponent<engine::ParticleSystem>(object, c.Member("particle"))
                               : object.GetComponent<engine::ParticleSystem>();
        if (effect->particle == nullptr)
            c.Fail("a pooled effect needs a particle system on its object or a 'particle' link");
    } else if (kind == "droneRig") {
        auto* rig = object.GetComponent<DroneRig>();
        if (c.Has("droneDefinition"))
            rig->droneDefinition = LinkedAsset<DroneDefinition>(c.Member("droneDefinition"));
        rig->droneMesh = OptionalLinkedComponent<engine::Renderer>(object, c, "droneMesh");
        rig->animator = OptionalLinkedComponent<engine::Animator>(object, c, "animator");
        // The only link of the rig that goes through LinkedObject directly and so must resolve;
        // the others become null when left out.
        rig->rootJoint = &LinkedObject(object, c.Member("rootJoint"));
        rig->trail1Pos = OptionalLink(object, c, "trail1Pos");
        rig->trail2Pos = OptionalLink(object, c, "trail2Pos");
    } else if (kind == "droneTrails") {
        auto* trails = object.GetComponent<DroneTrails>();
        if (c.Has("trailDefinition"))
            trails->trailDefinition = LinkedAsset<TrailDefinition>(c.Member("trailDefinition"));
        trails->trail1 = OptionalLinkedComponent<engine::TrailRenderer>(object, c, "trail1");
        trails->trail2 = OptionalLinkedComponent<engine::TrailRenderer>(object, c, "trail2");
        // These lists may be left out and are then empty, but each path that is listed must lead
        // to an object with a renderer.
        trails->globalRenderers = LinkedComponents<engine::Renderer>(object, c, "globalRenderers");
        trails->trail1Renderers = LinkedComponents<engine::Renderer>(object, c, "trail1Renderers");
        trails->trail2Renderers = LinkedComponents<engine::Renderer>(object, c, "trail2Renderers");
    }
}

// --- building a tree --------------------------------------------------------------------------------------

constexpr int kMaxPieceDepth = 8;

// A component waiting for its pass. The kind is read once while the tree is built, so the three
// later loops need not parse it again.
struct PendingComponent {
    GameObject* object;
    JsonView view;
    std::string kind;
};

// What BuildObject gathers across its recursion. Objects are recorded before their children, so
// the first entry of activeFlags belongs to the root; Instantiate relies on that to clean up after
// an error.
struct TreeBuild {
    std::vector<PendingComponent> components;
    std::vector<std::pair<GameObject*, bool>> activeFlags;
};

// With defaults set, absent fields are written as zero, one or layer 0, as a new object needs.
// Without it only the fields present are written: a piece whose root has scale 2, used by a node
// that gives just a position, keeps scale 2.
void ApplyPose(GameObject& object, const JsonView& node, bool defaults) {
    engine::Transform* t = object.transform();
    if (defaults || node.Has("position"))
        t->SetLocalPosition(ReadVector3(node, "position", engine::Vec3::zero));
    if (defaults || node.Has("rotation"))
        t->SetLocalRotation(engine::Euler(ReadVector3(node, "rotation", engine::Vec3::zero)));
    if (defaults || node.Has("scale")) t->SetLocalScale(ReadVector3(node, "scale", engine::Vec3::one));
    if (defaults || node.Has("layer")) object.SetLayer(node.Int("layer", 0));
}

// defaultName: the name of an object whose node has none (a template's or a piece's root).
GameObject* BuildObject(const JsonView& node, engine::Transform* parent, const std::string* defaultName,
                        int depth, TreeBuild& build) {
    // Creates the objects of one node and its descendants, poses and names them, and queues their
    // components. No component is made here, so links can later count on the complete hierarchy
    // and its final names.
    if (!node.Raw().is_object()) node.Fail("expected an object");
    GameObject* object = nullptr;
    if (node.Has("piece")) {
        // Depth grows by one per piece and not per child, so ordinary nesting is unlimited. Pieces
        // at depths 0 to 7 are accepted and the next level fails, which stops a piece that
        // contains itself.
        if (depth >= kMaxPieceDepth)
            node.Member("piece").Fail("pieces nest too deep (a piece that uses itself?)");
        const PieceTemplate* piece = LinkedAsset<PieceTemplate>(node.Member("piece"));
        // The piece's root (however deep its own pieces go) is the first object its build records.
        const size_t flag = build.activeFlags.size();
        // The piece's root takes the node's place under the parent, with no extra object between
        // them. The node then adjusts that root.
        object = BuildObject(JsonView(piece->tree, piece->source), parent, &piece->name, depth + 1, build);
        ApplyPose(*object, node, false);
        // Overwrites the recorded flag instead of adding a second one. An index is used because
        // the vector may reallocate while the piece is being built. With nested pieces the
        // outermost node writes last and wins.
        if (node.Has("active")) build.activeFlags[flag].second = node.Bool("active");
    } else {
        // The name is a placeholder, replaced or rejected further down.
        object = GameObject::Create("Object", parent);
        ApplyPose(*object, node, true);
        // Recorded before any child is built, which keeps parents ahead of their children. The
        // flag is applied only at the end of Instantiate.
        build.activeFlags.emplace_back(object, node.Bool("active", true));
    }
    // A child that uses a piece still needs its own name: the piece's name is the default for the
    // piece's root node, not for the node that refers to it.
    if (node.Has("name"))
        object->SetName(node.String("name"));
    else if (defaultName != nullptr)
        object->SetName(*defaultName);
    else
        node.Fail("an object needs a 'name'");

    // For a node based on a piece, these come after the components the piece has already queued;
    // they add to them and do not replace them.
    if (node.Has("components")) {
        JsonView list = node.Member("components");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView c = list.Element(i);
            build.components.push_back({object, c, c.String("kind")});
        }
    }
    // Children are added next to those a piece brought along. They get no default name, so each
    // must state one.
    if (node.Has("children")) {
        JsonView list = node.Member("children");
        for (size_t i = 0; i < list.Size(); ++i)
            BuildObject(list.Element(i), object->transform(), nullptr, depth, build);
    }
    return object;
}

// Decides which passes of Instantiate handle a component: the two built-in ones, or the factories.
bool IsBuiltIn(std::string_view kind) {
    const auto& kinds = ChunkComponentRegistry::BuiltInKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// Builds the tree in stages: objects, built-in components, their links, registered factories,
// active flags. Each stage relies on the earlier ones being finished for the entire tree, so the
// loops can't be merged.
GameObject* ObjectTemplate::Instantiate(engine::Transform* parent) const {
    // Declared first so that it is destroyed last: waking waits until all stages are done, and on
    // an error until the catch block has destroyed the tree.
    engine::DeferAwakeScope defer;
    TreeBuild build;
    GameObject* root = nullptr;
    try {
        root = BuildObject(JsonView(tree, source), parent, &name, 0, build);
        // Overrides a "name" in the root node, so the root carries the asset's name in every case.
        root->SetName(name);
        for (const PendingComponent& p : build.components)
            if (IsBuiltIn(p.kind)) AddBuiltIn(*p.object, p.view, p.kind);
        // A separate loop, because a link may point at a component that is queued after the one
        // holding it.
        for (const PendingComponent& p : build.components)
            if (IsBuiltIn(p.kind)) LinkBuiltIn(*p.object, p.view, p.kind);
        for (const PendingComponent& p : build.components) {
            if (IsBuiltIn(p.kind)) continue;
            // Looked up only after the built-in kinds are complete, so an unknown kind is reported
            // at this stage and the partly built tree is then destroyed.
            const ChunkComponentRegistry::Factory* factory = ChunkComponentRegistry::Find(p.kind);
            if (factory == nullptr) p.view.Member("kind").Fail("unknown component kind '" + p.kind + "'");
            (*factory)(*p.object, p.view);
        }
        // Done last, so an object described as inactive has been fully built and linked before it
        // is switched off.
        for (const auto& [object, active] : build.activeFlags) object->SetActive(active);
    } catch (...) {
        // The first object made is the root, also when the error came before the root was handed back.
        if (!build.activeFlags.empty()) engine::Object::DestroyImmediate(build.activeFlags.front().first);
        // The caller still receives the original error, with its file and field; the cleanup only
        // removes the unfinished tree.
        throw;
    }
    return root;
}

// Fills the plain fields without needing the component itself; AddBuiltIn passes a GameplayChunk,
// which is accepted as its GameplayChunkFields.
void ReadGameplayChunkFields(const JsonView& c, GameplayChunkFields& f) {
    f.pickupCount = c.Int("pickupCount", 0);
    // Read without a fallback, unlike the counts and flags around it. The comparison below is
    // written as "not above 0", so it turns away zero and negative lengths alike.
    f.size = c.Float("size");
    // A chunk of no length would make the course append copies of it for ever.
    if (!(f.size > 0.0f)) c.Member("size").Fail("must be above 0");
    f.difficulty = c.Int("difficulty", 0);
    f.exludeFromDaily = c.Bool("exludeFromDaily", false);
    // The authoring counts, each optional under its own name.
    f.countLaserObstacles = c.Int("countLaserObstacles", 0);
    f.counts = ReadAuthoringCounts(c);
}

}  // namespace Quorvin::Orvex::Game
