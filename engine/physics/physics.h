// Physics: ray, line, sphere and capsule casts and overlap tests over the colliders of the loaded
// scenes, with layer masks, and the trigger contacts delivered on each fixed step.
//
// Queries see transform changes at once. A cast that starts inside a collider does not report it,
// except the *All casts of a sphere, which report such colliders at distance 0 with the point zero
// and the normal against the direction (the engine convention the game's jet gap expects).
//
// Trigger contacts: on each fixed step, every pair of participating colliders where at least one is
// a trigger and at least one has an attached Rigidbody (and not both the same one) is tested;
// OnTriggerEnter / OnTriggerExit go to the enabled behaviours of both objects (and of the
// Rigidbody's object when it is a parent), in the order of the pair's instance ids. A collider that
// is disabled, deactivated or destroyed leaves its contacts without an exit.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/ray.h"

namespace engine {

class Collider;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    // Whether queries with UseGlobal see triggers (true by default).
    static bool queriesHitTriggers;

    // --- rays and lines: the nearest hit
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QTI q = QTI::UseGlobal);

    // --- every hit, nearest first (ties by collider instance id). The NonAlloc forms refill
    // `results` (its capacity is kept) and return the count.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
                               int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);

    // --- swept spheres and capsules: the nearest hit, colliders touched at the start left out
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QTI q = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           int layerMask = DefaultRaycastLayers, QTI q = QTI::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QTI q = QTI::UseGlobal);
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::vector<RaycastHit>& results,
                                  float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                  QTI q = QTI::UseGlobal);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QTI q = QTI::UseGlobal);

    // --- overlaps (touching counts), in collider instance id order
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QTI q = QTI::UseGlobal);
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers, QTI q = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quat::identity,
                                             int layerMask = AllLayers, QTI q = QTI::UseGlobal);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                  Quaternion orientation = Quat::identity, int layerMask = AllLayers,
                                  QTI q = QTI::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QTI q = QTI::UseGlobal);

    // One round of trigger contacts; the Physics frame phase runs it on every fixed step.
    static void StepContacts();
    // Forgets every contact (and restores queriesHitTriggers).
    static void Reset();

    // Colliders in the loaded scenes, in creation order while none is removed.
    static size_t ColliderCount();

private:
    friend class Collider;
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
};

namespace physics {
// Hooks the trigger contacts onto the frame's physics phase and clears the contact state. Call after
// Engine::ResetAll (the test World and the app do).
void Install();
}  // namespace physics

}  // namespace engine
