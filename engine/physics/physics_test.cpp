// Physics over scene objects: world transforms honoured by every collider kind, layer masks and
// trigger filtering, sorted multi-hits, initial overlaps of sphere sweeps, and the trigger contact
// sequence across fixed steps with the Rigidbody rule.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/testing/math_helpers.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using engine::testing::Near;

class PhysicsTest : public ::testing::Test {
protected:
    // The world member is constructed before SetUp runs, so the hook is added after the world's
    // own set-up and not before it.
    void SetUp() override { physics::Install(); }

    // The position is local, so under a parent the world position also depends on the parent's
    // rotation and scale. The Collider constructor registers the component, so queries can find it
    // without a step in between.
    template <class C>
    C* Make(const char* name, Vector3 position, int layer = 0, bool trigger = false,
            Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(position);
        go->SetLayer(layer);
        C* c = go->AddComponent<C>();
        c->SetIsTrigger(trigger);
        return c;
    }
    // A hit without a collider gives an empty name, so callers need no null check of their own.
    static std::string NameOf(const RaycastHit& h) {
        return h.collider ? h.collider->gameObject()->name() : "";
    }

    testing::World world;
};

TEST_F(PhysicsTest, EveryColliderKindFollowsRotationAndScale) {
    // A parent turned a quarter about y and stretched, so local x runs along world -z... and sizes change.
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({0, 0, 10});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({3, 1, 1});

    auto* box = Make<BoxCollider>("box", {0, 0, 0}, 0, false, parent);
    RaycastHit hit;
    // The box's local x (size 1, scaled 3) lies along world z: its near face is at z = 10 - 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}, 1e-4f));
    EXPECT_EQ(hit.collider, box);
    // Each shape is switched off before the next is made, because all three sit at the same place
    // and the old one could take the hit.
    box->SetEnabled(false);

    // A sphere takes the largest scale: radius 0.5 × 3.
    auto* sphere = Make<SphereCollider>("sphere", {0, 0, 0}, 0, false, parent);
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, hit));
    // The ray starts 5 above the centre and meets the sphere 1.5 above it: 5 - 1.5 = 3.5. Had the
    // y scale of 1 been used, it would be 4.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    sphere->SetEnabled(false);

    // A capsule along local x: its length takes the x scale (2 × 3), its radius the others (0.5).
    auto* capsule = Make<CapsuleCollider>("capsule", {0, 0, 0}, 0, false, parent);
    capsule->direction = 0;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Half the scaled length is 2 × 3 / 2 = 3, caps included, so the near end lies at z = 10 - 3 =
    // 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, hit));
    // Seen from the side only the radius counts: 5 - 0.5 = 4.5. The stretch along x must not make
    // the capsule thicker.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    // Mirrored scale changes nothing about the volume.
    parent->SetLocalScale({-3, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The negative scale reverses the axis and so swaps the two ends of the core segment, while
    // the lengths stay positive.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
}

TEST_F(PhysicsTest, TransformChangesAreSeenAtOnce) {
    auto* box = Make<BoxCollider>("box", {0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform()->SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject()->SetActive(false);
    // The box goes back into the ray's path while inactive, so the miss that follows is due to the
    // inactive object and not to its position.
    box->transform()->SetPosition({0, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, LayerMasksAndTriggerInteraction) {
    // Three unit boxes stand in one line, with near faces at z = 4.5, 2.5 and 1.0. The name of the
    // nearest hit therefore tells which of them the filter let through.
    Make<BoxCollider>("solid", {0, 0, 5}, 0);
    Make<BoxCollider>("trigger", {0, 0, 3}, 8, true);
    Make<BoxCollider>("ignored", {0, 0, 1.5f}, 2);
    using Q = QueryTriggerInteraction;
    // One query set-up per row; `first` is the name expected for the nearest hit, empty for a
    // miss. The rows where the switch and an explicit Ignore or Collide disagree show that the
    // explicit value wins.
    struct Row {
        int mask;
        Q q;
        bool globalHitsTriggers;
        const char* first;
    } rows[] = {
        {Physics::DefaultRaycastLayers, Q::UseGlobal, true, "trigger"},
        {Physics::DefaultRaycastLayers, Q::UseGlobal, false, "solid"},
        {Physics::DefaultRaycastLayers, Q::Ignore, true, "solid"},
        {Physics::DefaultRaycastLayers, Q::Collide, false, "trigger"},
        {Physics::AllLayers, Q::UseGlobal, true, "ignored"},
        {1 << 8, Q::UseGlobal, true, "trigger"},
        {1 << 8, Q::Ignore, true, ""},
        {1 << 0, Q::Collide, true, "solid"},
        {0, Q::Collide, true, ""},
    };
    for (const Row& r : rows) {
        // Set anew for every row because the switch is static and would otherwise carry over from
        // the row before.
        Physics::queriesHitTriggers = r.globalHitsTriggers;
        RaycastHit hit;
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, r.mask, r.q);
        EXPECT_EQ(any ? NameOf(hit) : std::string(), r.first)
            << "mask " << r.mask << " q " << static_cast<int>(r.q);
    }
}

TEST_F(PhysicsTest, RaycastAllIsNearestFirstAndLeavesOutWhatContainsTheOrigin) {
    Make<SphereCollider>("far", {0, 0, 9});
    Make<BoxCollider>("near", {0, 0, 3});
    Make<SphereCollider>("around", {0, 0, 0})->radius = 2.0f;  // holds the origin
    Make<BoxCollider>("beyond", {0, 0, 30});
    auto* off = Make<BoxCollider>("disabled", {0, 0, 6});
    off->SetEnabled(false);
    std::vector<RaycastHit> hits;
    // Two of five remain: "around" holds the origin, "beyond" starts at z = 29.5, past the reach
    // of 20, and one is disabled. "far" was created first, so getting it second shows the sorting.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), hits, 20.0f), 2);
    EXPECT_EQ(NameOf(hits[0]), "near");
    EXPECT_EQ(NameOf(hits[1]), "far");
    // The unit box centred at z = 3 has its near face at 3 - 0.5 = 2.5.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
    EXPECT_TRUE(Near(hits[1].point, {0, 0, 8.5f}));
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 0}), 20.0f).empty())
        << "a zero direction hits nothing";
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 0.0f).empty());
}

TEST_F(PhysicsTest, LinecastTakesTheHitNearestItsStart) {
    Make<BoxCollider>("low", {0, 0, 0});
    Make<BoxCollider>("high", {0, 5, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 100, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(NameOf(hit), "high");
    // The upper box ends at y = 5.5, so the line has gone 100 - 5.5 = 94.5.
    EXPECT_NEAR(hit.distance, 94.5f, 1e-4f);
    // This line stops at y = 6, half a unit above the upper box, and must not reach on to it.
    EXPECT_FALSE(Physics::Linecast({0, 100, 0}, {0, 6, 0}));
}

TEST_F(PhysicsTest, SphereSweepsTreatAStartOverlapByTheirKind) {
    Make<BoxCollider>("start", {0, 0, 0});
    Make<BoxCollider>("ahead", {0, 0, 5});
    const Ray ray({0.0f, 0.0f, 0.0f}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(ray, 0.5f, hit, 10.0f));
    EXPECT_EQ(NameOf(hit), "ahead");
    // The sphere's centre stops one radius before the near face: 5 - 0.5 - 0.5 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    const std::vector<RaycastHit> all = Physics::SphereCastAll(ray, 0.5f, 10.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[0]), "start");
    // Compared exactly, because the start record is filled with constants and the reversed
    // direction, not with computed contact values.
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_EQ(all[0].point, Vector3(0.0f));
    EXPECT_EQ(all[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(NameOf(all[1]), "ahead");

    // The capsule sweep down onto the box ahead.
    ASSERT_TRUE(Physics::CapsuleCast({0, 10, 5}, {0, 12, 5}, 0.25f, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(NameOf(hit), "ahead");
    // The lower end starts at y = 10, and the box top is at 0.5. With radius 0.25 the sweep covers
    // 10 - 0.5 - 0.25 = 9.25.
    EXPECT_NEAR(hit.distance, 9.25f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapsReportInIdOrder) {
    auto* a = Make<SphereCollider>("a", {0, 0, 0});
    auto* b = Make<BoxCollider>("b", {1.2f, 0, 0});
    auto* t = Make<CapsuleCollider>("t", {0, 0, 1.5f}, 0, true);
    auto* far = Make<BoxCollider>("far", {5, 0, 0});
    // The probe lies 0.5 from the centre of a and 0.2 from the near face of b. The capsule t is
    // about 1.58 from the probe's centre, more than the two radii together (1.1).
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.6f), (std::vector<Collider*>{a, b}));
    // Moved to z = 0.6, the probe is about 1.03 from the capsule's core, now within 1.1, so the
    // trigger joins the list.
    EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0.6f}, 0.6f), (std::vector<Collider*>{a, b, t}));
    EXPECT_EQ(
        Physics::OverlapSphere({0.5f, 0, 0.6f}, 0.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore),
        (std::vector<Collider*>{a, b}));
    // The sphere reaches x = 4.5, exactly the near face of "far", and touching counts.
    EXPECT_TRUE(Physics::CheckSphere({4, 0, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, 0.4f));
    // A thin box reaches "far" only when turned toward it.
    EXPECT_TRUE(Physics::OverlapBox({3, 0, 2}, {0.1f, 0.1f, 3.0f}).empty());
    // A turn of 135 degrees about y sends local z to about (0.71, 0, -0.71). The half length of 3
    // then ends near (5.12, 0, -0.12), inside "far".
    EXPECT_EQ(Physics::OverlapBox({3, 0, 2}, {0.1f, 0.1f, 3.0f}, Euler(0, 135, 0)),
              (std::vector<Collider*>{far}));
}

TEST(LayerMaskTest, NamesAndMasks) {
    // The name table is shared by the whole process, so the test starts from the built-in names
    // and puts them back at its end.
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Contact"), -1);
    LayerMask::SetLayerName(9, "Contact");
    LayerMask::SetLayerName(10, "Drone");
    EXPECT_EQ(LayerMask::NameToLayer("Contact"), 9);
    // The unknown name adds no bit, leaving 512 + 1024.
    EXPECT_EQ(LayerMask::GetMask({"Contact", "Drone", "Nope"}), (1 << 9) | (1 << 10));
    EXPECT_EQ(LayerMask::LayerToName(10), "Drone");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Contact"), -1);
}

// --- trigger contacts ---------------------------------------------------------------------------------

struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject()->name() + "+" + other.gameObject()->name());
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(gameObject()->name() + "-" + other.gameObject()->name());
    }
};

class TriggerContactTest : public PhysicsTest {
protected:
    // Adds a Recorder to the collider's object and, on request, a Rigidbody. The word `template`
    // in the calls is required because the type of c depends on C.
    template <class C>
    C* Listened(const char* name, Vector3 position, bool trigger, bool body, Transform* parent = nullptr) {
        C* c = Make<C>(name, position, 0, trigger, parent);
        c->gameObject()->template AddComponent<Recorder>()->log = &log;
        if (body) c->gameObject()->template AddComponent<Rigidbody>()->isKinematic = true;
        return c;
    }
    // One frame of one fixed step.
    std::vector<std::string> Step() {
        // Emptied first, so the result holds the events of this one step and an empty log means
        // that nothing entered or left.
        log.clear();
        world.Step(1, 0.02f);
        return log;
    }
    using Log = std::vector<std::string>;
    Log log;
};

TEST_F(TriggerContactTest, EnterAndExitAcrossFixedSteps) {
    Listened<BoxCollider>("gate", {0, 0, 0}, true, false);
    // The gate reaches z = -0.5 and the sphere's front is at -2.5, so they start apart. At -0.8
    // the front is at -0.3, inside the gate.
    auto* drone = Listened<SphereCollider>("drone", {0, 0, -3}, false, true);
    EXPECT_EQ(Step(), Log{});
    drone->transform()->SetPosition({0, 0, -0.8f});
    EXPECT_EQ(Step(), (Log{"gate+drone", "drone+gate"}));
    drone->transform()->SetPosition({0, 0, 0.2f});
    EXPECT_EQ(Step(), Log{}) << "staying inside enters once";
    drone->transform()->SetPosition({0, 0, 3});
    // At z = 3 the sphere's back is at 2.5, clear of the gate. Both colliders still take part, so
    // this separation does send exits.
    EXPECT_EQ(Step(), (Log{"gate-drone", "drone-gate"}));
    EXPECT_EQ(Step(), Log{});
}

TEST_F(TriggerContactTest, DisablingForgetsWithoutAnExitAndReenablingEntersAgain) {
    auto* gate = Listened<BoxCollider>("gate", {0, 0, 0}, true, false);
    Listened<SphereCollider>("drone", {0, 0, 0}, false, true);
    EXPECT_EQ(Step(), (Log{"gate+drone", "drone+gate"}));
    gate->SetEnabled(false);
    // The gate gets no stamp on this step, so the lost pair is dropped silently. The step also
    // stores a list without it, which is why enabling the gate again counts as a new contact.
    EXPECT_EQ(Step(), Log{});
    gate->SetEnabled(true);
    EXPECT_EQ(Step(), (Log{"gate+drone", "drone+gate"}));
    gate->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), Log{});
    gate->gameObject()->SetActive(true);
    EXPECT_EQ(Step(), (Log{"gate+drone", "drone+gate"}));
}

TEST_F(TriggerContactTest, PairsNeedATriggerAndABody) {
    // The rows give the flags of both sides, then whether a contact is due. The first two put the
    // body on either side, the next two leave out the body and then the trigger, and the last has
    // neither.
    struct Row {
        bool aTrigger, aBody, bTrigger, bBody;
        bool contact;
    } rows[] = {
        {true, false, false, true, true},    {true, true, true, false, true},
        {true, false, true, false, false},   {false, true, false, true, false},
        {false, false, false, false, false},
    };
    for (const Row& r : rows) {
        auto* a = Listened<BoxCollider>("a", {0, 0, 0}, r.aTrigger, r.aBody);
        // Half a unit apart the shapes clearly overlap, so the flags alone decide the outcome.
        auto* b = Listened<SphereCollider>("b", {0, 0.5f, 0}, r.bTrigger, r.bBody);
        EXPECT_EQ(!Step().empty(), r.contact) << r.aTrigger << r.aBody << r.bTrigger << r.bBody;
        // Destroyed at once, not later, so that the next row's step sees only its own pair.
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
    }
}

// The shell overlaps the obstacle too, but neither is a trigger, so that pair gives nothing. For
// blast and obstacle the order is the blast's own object, then the rig that carries its body, then
// the obstacle.
TEST_F(TriggerContactTest, ABodyOnAParentHearsItsChildsContactsButNotBetweenThem) {
    GameObject* rig = GameObject::Create("rig");
    rig->AddComponent<Rigidbody>();
    rig->AddComponent<Recorder>()->log = &log;
    Listened<SphereCollider>("blast", {0, 0, 0}, true, false, rig->transform());
    Listened<BoxCollider>("shell", {0, 0, 0}, false, false, rig->transform());
    Listened<BoxCollider>("obstacle", {0.5f, 0, 0}, false, false);
    // blast and shell share the body, so only blast-obstacle is a contact.
    EXPECT_EQ(Step(), (Log{"blast+obstacle", "rig+obstacle", "obstacle+blast"}));
}

TEST_F(TriggerContactTest, AHandlerMayDestroyTheOtherSide) {
    struct Killer : Behaviour {
        void OnTriggerEnter(Collider& other) override { Object::Destroy(other.gameObject()); }
    };
    // Created before the pieces and expected to hear each contact first, so the Killer runs ahead
    // of the piece's own Recorder.
    auto* blast = Make<SphereCollider>("blast", {0, 0, 0}, 0, true);
    blast->gameObject()->AddComponent<Rigidbody>();
    blast->gameObject()->AddComponent<Killer>();
    for (int i = 0; i < 3; ++i)
        Listened<BoxCollider>("piece", {0.1f * static_cast<float>(i), 0, 0}, false, false);
    // Each piece still logs its enter although the Killer has already called Destroy on it. Pieces
    // make no contact with one another, having neither trigger nor body.
    EXPECT_EQ(Step().size(), 3u);
    EXPECT_EQ(Physics::ColliderCount(), 1u);
    // The pairs left the contact list together with the destroyed pieces, so no exits follow.
    EXPECT_EQ(Step(), Log{});
}

}  // namespace
}  // namespace engine
