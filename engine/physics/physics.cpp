// Sections: collider registry · filtering · casts · overlaps · trigger contacts · install
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/physics/collider.h"

namespace engine {

bool Physics::queriesHitTriggers = true;

Transform* RaycastHit::transform() const {
    return collider != nullptr ? collider->transform() : nullptr;
}

// --- collider registry --------------------------------------------------------------------------------

namespace {
// One touching pair, keyed by instance ids in ascending order, so the same two colliders compare
// equal from step to step whichever the sweep met first. The pointers own nothing.
struct ContactPair {
    uint64_t idA, idB;  // idA < idB
    Collider* a;
    Collider* b;
    bool operator<(const ContactPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameAs(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
};

// Snapshot of one participating collider for a single contact step. Shape and box are computed
// once here, because the sweep may test the same collider against many others.
struct Entry {
    Collider* collider;
    WorldShape shape;
    Bounds box;
    Rigidbody* body;
    bool bodyKnown;  // the parent-chain lookup is left until a pair needs it

    // A null result is remembered as well, which is why bodyKnown exists beside the pointer: an
    // object without a body walks its parent chain once per step, not once per pair.
    Rigidbody* Body() {
        if (!bodyKnown) body = collider->attachedRigidbody(), bodyKnown = true;
        return body;
    }
};

struct ContactEvent {
    Ref<Collider> a, b;
    bool enter;
};

struct State {
    std::vector<Collider*> colliders;
    // Reused by every contact step, so a steady state allocates nothing.
    std::vector<Entry> entries;
    // Both are in ContactPair order when StepContacts merges them. previous holds the pairs of the
    // last step, current those being gathered.
    std::vector<ContactPair> previous, current;
    std::vector<ContactEvent> events;
    // Number of the running contact step. Colliders stamped with it took part; comparing stamps
    // avoids a flag that would have to be cleared each time.
    uint64_t step = 0;
};

// Built on first use, so the registry exists however early the first collider is constructed.
State& S() {
    static State s;
    return s;
}
}  // namespace

void Physics::Register(Collider* c) {
    State& s = S();
    // The collider remembers its own slot, so Unregister finds it without a search.
    c->registry_index_ = s.colliders.size();
    s.colliders.push_back(c);
    // The contact step's lists get room for every collider while they are made (a level's load), so
    // that no step allocates when more of them take part than before.
    const size_t room = s.colliders.capacity();
    // Compared with the registry's capacity, not its size, so the lists are regrown only after the
    // registry itself has outgrown them.
    if (s.entries.capacity() < room) {
        s.entries.reserve(room);
        s.previous.reserve(room);
        s.current.reserve(room);
        s.events.reserve(room);
    }
}

void Physics::Unregister(Collider* c) {
    State& s = S();
    const size_t i = c->registry_index_;
    // The stored index counts only if that slot really holds c; otherwise the list is left alone.
    // A fresh collider's index is 0, which may be another one's slot.
    if (i < s.colliders.size() && s.colliders[i] == c) {
        // Keep creation order: queries report ties and contacts by instance id anyway, but a stable
        // list keeps runs reproducible.
        s.colliders.erase(s.colliders.begin() + static_cast<std::ptrdiff_t>(i));
        // Everything behind the gap moved down by one: erasing index 1 of four turns indices 2 and
        // 3 into 1 and 2. Without this, later removals would look in the wrong slot.
        for (size_t k = i; k < s.colliders.size(); ++k) s.colliders[k]->registry_index_ = k;
    }
    // The next contact step reads stamps through the pointers in previous, so pairs naming c have
    // to go before c does. This is also why a destroyed collider leaves without an exit event.
    std::erase_if(s.previous, [c](const ContactPair& p) { return p.a == c || p.b == c; });
}

size_t Physics::ColliderCount() {
    return S().colliders.size();
}

// --- filtering ----------------------------------------------------------------------------------------

namespace {
// The one filter shared by casts and overlaps. A collider on layer 8 passes only if the mask has
// bit 256 set.
bool Passes(const Collider& c, int layerMask, QueryTriggerInteraction q) {
    if (!c.Participates()) return false;
    if ((layerMask & (1 << c.layer())) == 0) return false;
    if (c.isTrigger()) {
        // UseGlobal defers to the static switch. An explicit Ignore or Collide overrides it in
        // either direction.
        const bool hitTriggers = q == QueryTriggerInteraction::UseGlobal
                                     ? Physics::queriesHitTriggers
                                     : q == QueryTriggerInteraction::Collide;
        if (!hitTriggers) return false;
    }
    return true;
}

bool UnitDirection(Vector3 direction, Vector3& unit) {
    const float len = std::sqrt(glm::dot(direction, direction));
    // Rejects zero, nearly zero and NaN lengths before the division. `unit` is left unwritten on
    // failure, so callers must return at once.
    if (!(len > 1e-12f)) return false;
    unit = direction / len;
    return true;
}

// The id comparison gives distinct colliders at equal distance a fixed order, which std::sort
// alone would not guarantee.
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->GetInstanceID() < y.collider->GetInstanceID();
    });
}

RaycastHit ToHit(const CastResult& r, Collider* c) {
    return {r.point, r.normal, r.distance, c};
}

// Walks the colliders that pass the filter; `cast` turns a shape into a result.
template <class Cast>
bool Nearest(int mask, QueryTriggerInteraction q, RaycastHit& best, Cast&& cast) {
    bool found = false;
    for (Collider* c : S().colliders) {
        if (!Passes(*c, mask, q)) continue;
        const CastResult r = cast(c->worldShape());
        if (!r.hit) continue;
        // `found` is tested first because `best` is the caller's object and may hold a null or
        // stale collider until the first hit is stored. On a miss it is never written, so the
        // caller's hit keeps its old contents.
        if (!found || r.distance < best.distance ||
            (r.distance == best.distance && c->GetInstanceID() < best.collider->GetInstanceID())) {
            best = ToHit(r, c);
            found = true;
        }
    }
    return found;
}
}  // namespace

// --- casts --------------------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QTI q) {
    Vector3 d;
    // The negated comparison turns away zero, negative and NaN distances, while infinity passes.
    if (!UnitDirection(direction, d) || !(maxDistance > 0.0f)) return false;
    return Nearest(layerMask, q, hit, [&](const WorldShape& s) {
        // The box test comes first as a cheap rejection; the exact shape test runs only for boxes
        // the ray reaches.
        if (!RayHitsAabb(s.Aabb(), origin, d, maxDistance)) return CastResult{};
        return RaycastShape(s, origin, d, maxDistance);
    });
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QTI q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QTI q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QTI q) {
    const Vector3 d = end - start;
    // The segment's length becomes the reach: from y = 100 down to y = 6 the ray goes 94 units.
    // Equal end points give length 0, and Raycast returns false.
    return Raycast(start, d, hit, std::sqrt(glm::dot(d, d)), layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QTI q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QTI q) {
    // Cleared before the early return, so an unusable ray gives an empty list and not the hits of
    // the previous call.
    results.clear();
    Vector3 d;
    if (!UnitDirection(ray.direction, d) || !(maxDistance > 0.0f)) return 0;
    for (Collider* c : S().colliders) {
        if (!Passes(*c, layerMask, q)) continue;
        const WorldShape s = c->worldShape();
        if (!RayHitsAabb(s.Aabb(), ray.origin, d, maxDistance)) continue;
        const CastResult r = RaycastShape(s, ray.origin, d, maxDistance);
        if (r.hit) results.push_back(ToHit(r, c));
    }
    SortHits(results);
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI q) {
    std::vector<RaycastHit> hits;
    RaycastNonAlloc(ray, hits, maxDistance, layerMask, q);
    return hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QTI q) {
    Vector3 d;
    // Unlike a ray, a sweep of length 0 is let through to the shape test.
    if (!UnitDirection(direction, d) || !(maxDistance >= 0.0f)) return false;
    return Nearest(layerMask, q, hit,
                   [&](const WorldShape& s) { return SphereCastShape(s, origin, radius, d, maxDistance); });
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QTI q) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, q);
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::vector<RaycastHit>& results,
                                float maxDistance, int layerMask, QTI q) {
    results.clear();
    Vector3 d;
    if (!UnitDirection(ray.direction, d) || !(maxDistance >= 0.0f)) return 0;
    for (Collider* c : S().colliders) {
        if (!Passes(*c, layerMask, q)) continue;
        const CastResult r = SphereCastShape(c->worldShape(), ray.origin, radius, d, maxDistance);
        // Tested before r.hit, so a collider overlapped at the start gets this fixed record
        // whatever else the result holds. Its distance of 0 sorts it ahead of hits further along.
        // SphereCast looks at r.hit alone.
        if (r.startsInside)
            results.push_back({Vector3(0.0f), -d, 0.0f, c});
        else if (r.hit)
            results.push_back(ToHit(r, c));
    }
    SortHits(results);
    return static_cast<int>(results.size());
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QTI q) {
    std::vector<RaycastHit> hits;
    SphereCastNonAlloc(ray, radius, hits, maxDistance, layerMask, q);
    return hits;
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QTI q) {
    Vector3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0.0f)) return false;
    return Nearest(layerMask, q, hit, [&](const WorldShape& s) {
        return CapsuleCastShape(s, point1, point2, radius, d, maxDistance);
    });
}

// --- overlaps -----------------------------------------------------------------------------------------

namespace {
int OverlapInto(const WorldShape& probe, std::vector<Collider*>& results, int layerMask,
                QueryTriggerInteraction q) {
    results.clear();
    for (Collider* c : S().colliders)
        if (Passes(*c, layerMask, q) && Overlaps(probe, c->worldShape())) results.push_back(c);
    // The walk goes in registry order, so the id order callers are promised has to be made here.
    std::sort(results.begin(), results.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
    return static_cast<int>(results.size());
}

// WorldShape::Box takes axes and no quaternion, so the unit axes are rotated first. The
// orientation must have unit length for them to stay unit vectors.
WorldShape ProbeBox(Vector3 center, Vector3 halfExtents, Quaternion orientation) {
    const Vector3 axes[3] = {orientation * Vector3(1, 0, 0), orientation * Vector3(0, 1, 0),
                             orientation * Vector3(0, 0, 1)};
    return WorldShape::Box(center, halfExtents, axes);
}
}  // namespace

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QTI q) {
    return OverlapInto(WorldShape::Sphere(position, radius), results, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QTI q) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(position, radius, out, layerMask, q);
    return out;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                Quaternion orientation, int layerMask, QTI q) {
    return OverlapInto(ProbeBox(center, halfExtents, orientation), results, layerMask, q);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QTI q) {
    std::vector<Collider*> out;
    OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, q);
    return out;
}

// Stops at the first match and builds no list. Its default mask leaves out the Ignore Raycast
// layer, while the default of OverlapSphere includes it, so the two can disagree on the same
// sphere.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QTI q) {
    const WorldShape probe = WorldShape::Sphere(position, radius);
    for (Collider* c : S().colliders)
        if (Passes(*c, layerMask, q) && Overlaps(probe, c->worldShape())) return true;
    return false;
}

// --- trigger contacts ---------------------------------------------------------------------------------

namespace {
void Deliver(GameObject* target, Collider& other, bool enter) {
    const auto& components = target->components();
    // Walks by index and reads the size on each pass, because a handler may add components to the
    // target meanwhile.
    for (size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        try {
            if (enter)
                b->OnTriggerEnter(other);
            else
                b->OnTriggerExit(other);
        } catch (const std::exception& e) {
            // The exception is logged and the walk goes on, so one failing handler does not keep
            // the event from the behaviours after it.
            Debug::LogException(e);
        }
    }
}

void DeliverTo(Collider& self, Collider& other, bool enter) {
    GameObject* own = self.gameObject();
    Deliver(own, other, enter);
    // The object's own behaviours hear the event first, then those on the body's object. When both
    // are the same object the second delivery is skipped, or each handler would run twice. IsAlive
    // is read after the first delivery, whose handlers may have destroyed self.
    if (Rigidbody* body = self.attachedRigidbody();
        body != nullptr && body->gameObject() != own && self.IsAlive())
        Deliver(body->gameObject(), other, enter);
}
}  // namespace

// Takes a snapshot of the participating colliders, finds the touching pairs, compares them with
// the last step's pairs and delivers the differences. Handlers run last, once the pair lists are
// settled, so what they move or disable changes the pairs only from the next step on.
void Physics::StepContacts() {
    State& s = S();
    ++s.step;
    s.entries.clear();
    for (Collider* c : s.colliders) {
        if (!c->Participates()) continue;
        // The merge below reads this stamp to tell colliders that moved apart from those that sat
        // this step out.
        c->contact_stamp_ = s.step;
        const WorldShape shape = c->worldShape();
        s.entries.push_back({c, shape, shape.Aabb(), nullptr, false});
    }
    // Sort and sweep along x: only boxes whose x ranges meet go on to the other axes.
    std::sort(s.entries.begin(), s.entries.end(), [](const Entry& x, const Entry& y) {
        return x.box.center.x - x.box.extents.x < y.box.center.x - y.box.extents.x;
    });
    s.current.clear();
    const size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& a = s.entries[i];
        const float maxX = a.box.center.x + a.box.extents.x;
        for (size_t j = i + 1; j < n; ++j) {
            Entry& b = s.entries[j];
            // Entries are sorted by their lowest x, so no later one can reach a either. If a ends
            // at x = 0.5, a box starting at 0.7 ends the inner loop, while one starting at exactly
            // 0.5 is still tested.
            if (b.box.center.x - b.box.extents.x > maxX) break;
            // Cheap checks go first: the trigger flags and boxes are at hand, Body may walk the
            // parent chain, and the exact overlap test comes last.
            if (!a.collider->isTrigger() && !b.collider->isTrigger()) continue;
            if (!a.box.Intersects(b.box)) continue;
            Rigidbody* ra = a.Body();
            Rigidbody* rb = b.Body();
            if (ra == nullptr && rb == nullptr) continue;
            // Colliders under one body are parts of the same thing and make no contact with each
            // other.
            if (ra != nullptr && ra == rb) continue;
            if (!Overlaps(a.shape, b.shape)) continue;
            const bool aFirst = a.collider->GetInstanceID() < b.collider->GetInstanceID();
            Collider* first = aFirst ? a.collider : b.collider;
            Collider* second = aFirst ? b.collider : a.collider;
            s.current.push_back({first->GetInstanceID(), second->GetInstanceID(), first, second});
        }
    }
    // The merge needs both lists in the same order; previous was sorted here when it was the
    // current list.
    std::sort(s.current.begin(), s.current.end());

    // Merge the sorted lists: new pairs enter, vanished pairs of colliders still taking part exit.
    s.events.clear();
    size_t i = 0, j = 0;
    while (i < s.previous.size() || j < s.current.size()) {
        // With previous (1,2), (1,4) and current (1,2), (3,4), the pair (1,2) is in both and gives
        // no event, (1,4) exits and (3,4) enters.
        if (j == s.current.size() || (i < s.previous.size() && s.previous[i] < s.current[j])) {
            const ContactPair& p = s.previous[i++];
            // Both stamps must be of this step, or disabling a collider would look like moving it
            // away and send an exit.
            if (p.a->contact_stamp_ == s.step && p.b->contact_stamp_ == s.step)
                s.events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), false});
        } else if (i == s.previous.size() || s.current[j] < s.previous[i]) {
            const ContactPair& p = s.current[j++];
            s.events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), true});
        } else {
            ++i, ++j;
        }
    }
    // Done before any handler runs, so that a collider destroyed by one is purged from the list
    // the next step will read. Swapping also keeps the capacity of both vectors.
    std::swap(s.previous, s.current);

    // Handlers may disable, deactivate or destroy anything; the refs notice.
    for (size_t k = 0; k < s.events.size(); ++k) {
        Collider* a = s.events[k].a.Get();
        Collider* b = s.events[k].b.Get();
        if (a == nullptr || b == nullptr) continue;
        DeliverTo(*a, *b, s.events[k].enter);
        // Fetched again because the first side's handlers have run in between. The collider with
        // the lower id hears the event first, then the roles are exchanged.
        a = s.events[k].a.Get();
        b = s.events[k].b.Get();
        if (a == nullptr || b == nullptr) continue;
        DeliverTo(*b, *a, s.events[k].enter);
    }
    s.events.clear();
}

// The registry and the step counter stay, since live colliders are still listed in them. Pairs
// that are touching now will enter again on the next step.
void Physics::Reset() {
    State& s = S();
    s.previous.clear();
    s.current.clear();
    s.events.clear();
    queriesHitTriggers = true;
}

// --- install ------------------------------------------------------------------------------------------

namespace physics {
void Install() {
    static int hook = 0;
    // With the hook in place the call ends before Reset, so calling Install again neither drops
    // live contacts nor adds a second step.
    if (Engine::Instance().HasHook(hook)) return;
    Physics::Reset();
    // The time argument is ignored: contacts depend on where the colliders are, not on how long
    // the step lasts.
    Engine::Instance().AddHookOnce(hook, FramePhase::Physics, [](float) { Physics::StepContacts(); });
}
}  // namespace physics

}  // namespace engine
