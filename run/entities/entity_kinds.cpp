/*
 * Turns JSON component descriptions from chunk content into live components. Each factory adds its
 * component to the given object, copies the fields over and resolves links to other objects, while
 * RegisterEntityKinds ties the factories to the kind names used in content. The factories only
 * fill in data: starting state such as timers and patrol points is set later, by the components'
 * own Initialize and OnReset.
 */
#include "run/entities/entity_kinds.h"

#include <string_view>
#include <vector>

#include "data/run/laser_description.h"
#include "data/run/object_template.h"
#include "data/triggers/trigger.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/storage/json.h"
#include "run/entities/bomb.h"
#include "run/entities/enemy_follower.h"
#include "run/entities/entity_flickaree.h"
#include "run/entities/entity_patrol.h"
#include "run/entities/global_laser_trigger.h"
#include "run/entities/rotator.h"
#include "run/laser/global_laser.h"

namespace Quorvin::Orvex::Game {

using engine::GameObject;
using engine::JsonView;

namespace {

// A missing field gives null, so whoever uses the result must allow for a part that the content
// left out.
engine::Transform* OptionalTransform(GameObject& object, const JsonView& c, std::string_view field) {
    return c.Has(field) ? LinkedObject(object, c.Member(field)).transform() : nullptr;
}

// Keeps the order of the JSON list. A missing field and an empty list both give an empty vector.
std::vector<engine::Transform*> LinkedTransforms(GameObject& object, const JsonView& c,
                                                 std::string_view field) {
    std::vector<engine::Transform*> out;
    if (!c.Has(field)) return out;
    const JsonView list = c.Member(field);
    for (size_t i = 0; i < list.Size(); ++i) out.push_back(LinkedObject(object, list.Element(i)).transform());
    return out;
}

void AddRotator(GameObject& object, const JsonView& c) {
    auto* rotator = object.AddComponent<Rotator>();
    rotator->activationOffset = c.Float("activationOffset", 0.0f);
    // The member's present value is passed as the fallback, so a default is changed in the class
    // and not here. The other factories do the same for most of their fields.
    rotator->RotationAxis = ReadVector3(c, "RotationAxis", rotator->RotationAxis);
}

void AddFollower(GameObject& object, const JsonView& c) {
    auto* follower = object.AddComponent<EnemyFollower>();
    follower->activationOffset = c.Float("activationOffset", 0.0f);
    follower->speed = c.Float("speed", follower->speed);
}

// Sets only the authored values. isOn and flickeringTimer are worked out from them in OnReset, so
// the renderers and colliders linked here are not switched until that runs.
void AddFlickerer(GameObject& object, const JsonView& c) {
    auto* flicker = object.AddComponent<EntityFlickaree>();
    flicker->activationOffset = c.Float("activationOffset", 0.0f);
    flicker->flickerOnTime = c.Float("flickerOnTime", flicker->flickerOnTime);
    flicker->flickerOffTime = c.Float("flickerOffTime", flicker->flickerOffTime);
    flicker->isOnAtStart = c.Bool("isOnAtStart", flicker->isOnAtStart);
    flicker->timerStartOffset = c.Float("timerStartOffset", flicker->timerStartOffset);
    flicker->activeRenderes = LinkedComponents<engine::Renderer>(object, c, "activeRenderes");
    flicker->inactiveRenderers = LinkedComponents<engine::Renderer>(object, c, "inactiveRenderers");
    flicker->triggerColliders = LinkedComponents<engine::Collider>(object, c, "triggerColliders");
}

void AddPatrol(GameObject& object, const JsonView& c) {
    auto* patrol = object.AddComponent<EntityPatrol>();
    patrol->activationOffset = c.Float("activationOffset", 0.0f);
    // Read without a Has check, unlike the optional links of a bomb. The points are not read from
    // content at all: EntityPatrol::Initialize gathers them from the hierarchy.
    patrol->entity = LinkedObject(object, c.Member("entity")).transform();
    patrol->loopPatrol = c.Bool("loopPatrol", patrol->loopPatrol);
    patrol->waitTime = c.Float("waitTime", patrol->waitTime);
    patrol->speed = c.Float("speed", patrol->speed);
    patrol->rotationSpeed = c.Float("rotationSpeed", patrol->rotationSpeed);
}

// Joins three things: the bomb, the trigger that serves as its fuse and its sphere collider.
// Trigger and collider are read unconditionally, while the transforms, mesh, effects and lists may
// be absent.
void AddBomb(GameObject& object, const JsonView& c) {
    auto* bomb = object.AddComponent<Bomb>();
    Trigger& fuse = LinkedComponent<Trigger>(object, c.Member("trigger"));
    // Checked before the link is made, because the next step fills the trigger's bomb field, which
    // belongs with the Bomb type.
    if (fuse.type != TriggerType::Bomb) c.Member("trigger").Fail("the fuse must be a Bomb trigger");
    // The link runs from trigger to bomb; this factory stores no pointer back to the trigger in
    // the bomb.
    fuse.bomb = bomb;
    bomb->collider = &LinkedComponent<engine::SphereCollider>(object, c.Member("collider"));
    bomb->counterT = OptionalTransform(object, c, "counterT");
    bomb->coreT = OptionalTransform(object, c, "coreT");
    bomb->artRoot = OptionalTransform(object, c, "artRoot");
    // These two keep the object itself and not its transform, so OptionalTransform does not fit
    // and the presence check is written out.
    if (c.Has("explosionMesh")) bomb->explosionMesh = &LinkedObject(object, c.Member("explosionMesh"));
    if (c.Has("effects")) bomb->effects = &LinkedObject(object, c.Member("effects"));
    bomb->scaledParticles = LinkedComponents<engine::ParticleSystem>(object, c, "scaledParticles");
    bomb->radiusScaledTransforms = LinkedTransforms(object, c, "radiusScaledTransforms");
    bomb->explodeTime = c.Float("explodeTime", bomb->explodeTime);
    bomb->prewarmTime = c.Float("prewarmTime", bomb->prewarmTime);
}

void AddLaserTrigger(GameObject& object, const JsonView& c) {
    auto* marker = object.AddComponent<GlobalLaserTrigger>();
    marker->activationOffset = c.Float("activationOffset", 0.0f);
    // The cast limits the assignment to the LaserDescription base, so activated and the
    // activationOffset set just above keep their values.
    static_cast<LaserDescription&>(*marker) = ReadLaserDescription(c);
}

}  // namespace

// The strings are the names content refers to, so renaming one means changing the content too.
// AddGlobalLaser is the one factory not defined above.
void RegisterEntityKinds() {
    ChunkComponentRegistry::Register("rotator", AddRotator);
    ChunkComponentRegistry::Register("follower", AddFollower);
    ChunkComponentRegistry::Register("flickerer", AddFlickerer);
    ChunkComponentRegistry::Register("patrol", AddPatrol);
    ChunkComponentRegistry::Register("bomb", AddBomb);
    ChunkComponentRegistry::Register("laserTrigger", AddLaserTrigger);
    ChunkComponentRegistry::Register("globalLaser", AddGlobalLaser);
}

}  // namespace Quorvin::Orvex::Game
