// Lifecycle of behaviours: hook order, inactive creation, deferred awakes, activation through
// parents, deferred destroys and weak handles.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Shared by every Rec, so the order of entries shows how the hooks of different objects
// interleave.
std::vector<std::string> g_log;

// Logs "<id>.<Hook>" for every hook; `on_*` let a case act from inside a hook.
class Rec : public Behaviour {
public:
    explicit Rec(std::string id) : id(std::move(id)) {}
    std::string id;
    int field = 0;
    // Stays -1 until Awake runs, then holds the value field had at that moment; this tells a late
    // Awake from an early one.
    int field_seen_in_awake = -1;
    // Each action runs after its hook has been logged, so whatever it sets off appears later in
    // the log.
    std::function<void()> on_awake, on_enable, on_update, on_destroy;

    void Awake() override {
        field_seen_in_awake = field;
        Log("Awake");
        if (on_awake) on_awake();
    }
    void OnEnable() override {
        Log("OnEnable");
        if (on_enable) on_enable();
    }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (on_update) on_update();
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override {
        Log("OnDestroy");
        if (on_destroy) on_destroy();
    }

private:
    void Log(const char* hook) { g_log.push_back(id + "." + hook); }
};

// Also empties the log, so each check sees only what happened since the one before. Some tests
// call it just to drop the setup's entries.
std::string Take() {
    return testing::TakeJoined(g_log);
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override { g_log.clear(); }
    testing::World world;
    // A frame of 0.01 s runs no fixed step on the first frame, which keeps the logs short.
    void Frame() { world.Step(1, 0.01f); }
};

TEST_F(LifecycleTest, HookOrderFromCreationToDestroy) {
    GameObject* go = GameObject::Create("a");
    Rec* a = go->AddComponent<Rec>("a");
    // Both hooks run inside AddComponent; Start is left to the next frame.
    EXPECT_EQ(Take(), "a.Awake a.OnEnable");
    Frame();
    EXPECT_EQ(Take(), "a.Start a.Update a.LateUpdate");
    Frame();
    EXPECT_EQ(Take(), "a.Update a.LateUpdate");

    Ref<Rec> ref(a);
    Ref<GameObject> go_ref(go);
    // Only a request: the object keeps its hooks for one more frame, and both handles stay valid
    // until the flush at the end of it.
    Object::Destroy(go);
    EXPECT_TRUE(go->IsDestroyRequested());
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    EXPECT_EQ(Take(), "");
    Frame();
    EXPECT_EQ(Take(), "a.Update a.LateUpdate a.OnDisable a.OnDestroy");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(go_ref);
    EXPECT_EQ(ObjectRegistry::Instance().LiveBehaviourCount(), 0u);
    Frame();
    EXPECT_EQ(Take(), "");
}

// Three ways to be inactive at creation, each of which must hold back Awake until the object first
// becomes active in the hierarchy, and then deliver it at once.
TEST_F(LifecycleTest, ObjectsCreatedInactiveWakeOnFirstActivation) {
    struct Case {
        const char* name;
        std::function<Rec*()> make;      // builds an inactive owner and adds the Rec
        std::function<void()> activate;  // the activation under test
    };
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    const Case cases[] = {
        {"inactive self",
         [&] {
             child = GameObject::Create("c");
             // Switched off before the Rec is added; the other way round Awake would run inside
             // AddComponent.
             child->SetActive(false);
             return child->AddComponent<Rec>("c");
         },
         [&] { child->SetActive(true); }},
        {"inactive parent",
         [&] {
             parent = GameObject::Create("p");
             parent->SetActive(false);
             child = GameObject::Create("c", parent->transform());
             // The child's own flag is untouched; it is inactive only through its parent.
             EXPECT_TRUE(child->activeSelf());
             EXPECT_FALSE(child->activeInHierarchy());
             return child->AddComponent<Rec>("c");
         },
         [&] { parent->SetActive(true); }},
        {"moved out from below an inactive parent",
         [&] {
             parent = GameObject::Create("p");
             parent->SetActive(false);
             child = GameObject::Create("c", parent->transform());
             return child->AddComponent<Rec>("c");
         },
         [&] { child->transform()->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rec* r = c.make();
        EXPECT_FALSE(r->isActiveAndEnabled());
        // A whole frame passes first, to show that the frame loop does not wake an inactive
        // behaviour either.
        Frame();
        EXPECT_EQ(Take(), "");
        c.activate();
        EXPECT_EQ(Take(), "c.Awake c.OnEnable");
        EXPECT_TRUE(r->isActiveAndEnabled());
        Frame();
        EXPECT_EQ(Take(), "c.Start c.Update c.LateUpdate");
        // Goes through the root so that in the second case the parent is destroyed too. In the
        // third the child is its own root by now, and the parent left behind has no Rec to log
        // anything.
        Object::DestroyImmediate(child->transform()->root()->gameObject());
        EXPECT_EQ(Take(), "c.OnDisable c.OnDestroy");
    }
}

// A behaviour that never got Awake gets neither OnDisable nor OnDestroy, yet it is destroyed and
// its handle goes empty.
TEST_F(LifecycleTest, NeverActivatedObjectGetsNoDestroyHooks) {
    GameObject* go = GameObject::Create("c");
    go->SetActive(false);
    Ref<Rec> r(go->AddComponent<Rec>("c"));
    Object::Destroy(go);
    Frame();
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, SetActiveOnParentReachesChildrenThatAreActiveThemselves) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    p->AddComponent<Rec>("p");
    a->AddComponent<Rec>("a");
    // Off before its Rec is added, so b has not been woken when the parent is toggled below.
    b->SetActive(false);
    b->AddComponent<Rec>("b");
    Take();
    Frame();
    EXPECT_EQ(Take(), "p.Start a.Start p.Update a.Update p.LateUpdate a.LateUpdate");

    p->SetActive(false);
    // b is missing because its effective flag was already false, which ends the walk there.
    EXPECT_EQ(Take(), "p.OnDisable a.OnDisable");
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(a->activeSelf());
    Frame();
    EXPECT_EQ(Take(), "");
    p->SetActive(false);  // no change, no hooks
    EXPECT_EQ(Take(), "");

    b->SetActive(true);  // still below an inactive parent
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(b->activeInHierarchy());
    p->SetActive(true);
    // p and a were woken earlier and only get OnEnable; for b this is the first activation, so
    // Awake comes first.
    EXPECT_EQ(Take(), "p.OnEnable a.OnEnable b.Awake b.OnEnable");
    Frame();
    // Start runs once in a behaviour's life, so only b gets it here.
    EXPECT_EQ(Take(), "b.Start p.Update a.Update b.Update p.LateUpdate a.LateUpdate b.LateUpdate");
}

// The action in a's OnEnable starts a second walk inside the first. The inner one sends OnDisable
// to a and finds b still inactive; the outer one then sees the changed flag and returns. Without
// that check b would be enabled below an inactive parent.
TEST_F(LifecycleTest, HookThatDeactivatesTheParentStopsTheActivationOfLaterChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    Rec* ra = a->AddComponent<Rec>("a");
    b->AddComponent<Rec>("b");
    p->SetActive(false);
    Take();
    // Set after the first activation, so it fires only on the SetActive(true) below.
    ra->on_enable = [&] { p->SetActive(false); };
    p->SetActive(true);
    EXPECT_EQ(Take(), "a.OnEnable a.OnDisable");
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(p->activeInHierarchy());
}

TEST_F(LifecycleTest, EnabledFlagGatesUpdatesAndStart) {
    GameObject* go = GameObject::Create("a");
    Rec* a = go->AddComponent<Rec>("a");
    a->SetEnabled(false);
    EXPECT_EQ(Take(), "a.Awake a.OnEnable a.OnDisable");
    Frame();
    EXPECT_EQ(Take(), "") << "no Start while disabled";
    a->SetEnabled(true);
    // The missed Start is not made up for at once; it comes in the next frame, ahead of Update.
    EXPECT_EQ(Take(), "a.OnEnable");
    Frame();
    EXPECT_EQ(Take(), "a.Start a.Update a.LateUpdate");
    go->SetActive(false);
    a->SetEnabled(false);
    go->SetActive(true);
    // The single OnDisable comes from SetActive(false). Clearing the enabled flag after that
    // changes nothing for a behaviour that is already off, and it keeps the last SetActive(true)
    // silent.
    EXPECT_EQ(Take(), "a.OnDisable");
    EXPECT_FALSE(a->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DeferAwakeScopeDeliversAwakesInCreationOrderAfterFieldsAreSet) {
    {
        DeferAwakeScope defer;
        GameObject* go = GameObject::Create("a");
        Rec* a = go->AddComponent<Rec>("a");
        // Set after AddComponent, yet Awake has to see the 7 because it is held back until the
        // scope ends.
        a->field = 7;
        GameObject* child = GameObject::Create("b", go->transform());
        Rec* b = child->AddComponent<Rec>("b");
        // Disabled before its Awake is delivered: b still gets Awake, but no OnEnable.
        b->SetEnabled(false);
        GameObject* off = GameObject::Create("c");
        off->AddComponent<Rec>("c");
        // Inactive by the time the scope ends, so c is left out of the delivery and wakes on its
        // first activation, as any object does.
        off->SetActive(false);
        {
            DeferAwakeScope inner;  // a prefab built by the scene builder wakes with the scene
            GameObject::Create("d")->AddComponent<Rec>("d");
        }
        // The end of the inner scope delivers nothing while the outer one is open, not even d's
        // own Awake.
        EXPECT_EQ(Take(), "");
        EXPECT_EQ(a->field_seen_in_awake, -1);
    }
    EXPECT_EQ(Take(), "a.Awake a.OnEnable b.Awake d.Awake d.OnEnable");
    const GameObject* a = GameObject::Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Rec>()->field_seen_in_awake, 7);
    GameObject::Find("c")->SetActive(true);
    EXPECT_EQ(Take(), "c.Awake c.OnEnable");
}

// Here the scope opens while the queue is already being delivered. Its objects are woken when it
// closes, so p is ready before a's Awake returns and does not wait behind b.
TEST_F(LifecycleTest, ScopeOpenedByAnAwakeWakesItsObjectsInsideThatAwake) {
    {
        DeferAwakeScope defer;
        Rec* a = GameObject::Create("a2")->AddComponent<Rec>("a");
        GameObject::Create("b2")->AddComponent<Rec>("b");
        a->on_awake = [] {
            DeferAwakeScope prefab;
            GameObject::Create("p")->AddComponent<Rec>("p");
        };
    }
    EXPECT_EQ(Take(), "a.Awake p.Awake p.OnEnable a.OnEnable b.Awake b.OnEnable");
}

// b is destroyed by a, which updates before it, and still gets its Update and LateUpdate in the
// same frame.
TEST_F(LifecycleTest, DestroyedDuringTheFrameStillUpdatesUntilTheEndOfIt) {
    Rec* a = GameObject::Create("a")->AddComponent<Rec>("a");
    Rec* b = GameObject::Create("b")->AddComponent<Rec>("b");
    Frame();
    Take();
    Ref<Rec> rb(b);
    a->on_update = [&] { Object::Destroy(rb.Get()); };
    Frame();
    EXPECT_EQ(Take(), "a.Update b.Update a.LateUpdate b.LateUpdate b.OnDisable b.OnDestroy");
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, CreatedDuringUpdateStartsNextFrame) {
    Rec* a = GameObject::Create("a")->AddComponent<Rec>("a");
    Frame();
    Take();
    a->on_update = [&] {
        a->on_update = nullptr;
        GameObject::Create("n")->AddComponent<Rec>("n");
    };
    Frame();
    // n wakes at once but gets neither Start nor LateUpdate in the frame that created it.
    EXPECT_EQ(Take(), "a.Update n.Awake n.OnEnable a.LateUpdate");
    Frame();
    EXPECT_EQ(Take(), "n.Start a.Update n.Update a.LateUpdate n.LateUpdate");
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    GameObject* g = GameObject::Create("g", c->transform());
    p->AddComponent<Rec>("p");
    c->AddComponent<Rec>("c");
    g->AddComponent<Rec>("g");
    Ref<GameObject> rc(c), rg(g);
    Ref<Rec> rec_g(g->GetComponent<Rec>());
    Frame();
    Take();
    Object::Destroy(p);
    Object::Destroy(g);  // queued twice through the parent: destroyed once
    EXPECT_TRUE(rc);
    Frame();
    const std::string log = Take();
    // The order between the three objects is left open. For each one OnDisable must come before
    // OnDestroy, and equal results from find and rfind mean that OnDestroy was logged exactly
    // once.
    for (const char* id : {"p", "c", "g"}) {
        const std::string dis = std::string(id) + ".OnDisable", des = std::string(id) + ".OnDestroy";
        ASSERT_NE(log.find(dis), std::string::npos) << log;
        EXPECT_LT(log.find(dis), log.find(des)) << log;
        EXPECT_EQ(log.find(des), log.rfind(des)) << log;
    }
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rec_g);
    EXPECT_EQ(GameObject::Find("p"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("a");
    Ref<Rec> r(go->AddComponent<Rec>("a"));
    Take();
    Object::Destroy(r.Get());
    EXPECT_EQ(go->GetComponent<Rec>(), nullptr) << "a component on its way out is not found";
    Frame();
    // Hidden from GetComponent at once, but it still runs the whole frame, first Start included,
    // before it goes.
    EXPECT_EQ(Take(), "a.Start a.Update a.LateUpdate a.OnDisable a.OnDestroy");
    EXPECT_FALSE(r);
    EXPECT_TRUE(IsAlive(go));
    EXPECT_EQ(go->components().size(), 1u);  // the transform
}

// b is queued from inside a's OnDestroy, while the flush is running. Its hooks must appear in this
// same frame, so the flush has to pick up entries added along the way.
TEST_F(LifecycleTest, DestroyHooksMayDestroyMoreInTheSameFlush) {
    Rec* a = GameObject::Create("a")->AddComponent<Rec>("a");
    Ref<GameObject> b(GameObject::Create("b"));
    b->AddComponent<Rec>("b");
    a->on_destroy = [&] { Object::Destroy(b.Get()); };
    Take();
    Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(
        Take(),
        "a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate a.OnDisable a.OnDestroy b.OnDisable "
        "b.OnDestroy");
    EXPECT_FALSE(b);
}

TEST_F(LifecycleTest, DestroyImmediateIsAtOnce) {
    GameObject* go = GameObject::Create("a");
    Ref<Rec> r(go->AddComponent<Rec>("a"));
    Take();
    Object::DestroyImmediate(go);
    EXPECT_EQ(Take(), "a.OnDisable a.OnDestroy");
    EXPECT_FALSE(r);
    Object::Destroy(r.Get());  // null: ignored
    Frame();
}

// The exception is logged and stops only that one hook call: b still updates and a itself still
// gets LateUpdate. "a.Update" is in the log because Rec logs before it runs the action.
TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndOthersRun) {
    Rec* a = GameObject::Create("a")->AddComponent<Rec>("a");
    GameObject::Create("b")->AddComponent<Rec>("b");
    a->on_update = [] { throw std::runtime_error("boom"); };
    Take();
    Frame();
    EXPECT_EQ(Take(), "a.Start b.Start a.Update b.Update a.LateUpdate b.LateUpdate");
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "boom"));
}

TEST_F(LifecycleTest, RefConvertsAndComparesAfterDeath) {
    GameObject* go = GameObject::Create("a");
    Rec* r = go->AddComponent<Rec>("a");
    Ref<Rec> ref(r);
    // A handle to a derived type converts to one to its base, and both go empty when the object
    // dies.
    Ref<Behaviour> base(ref);
    Ref<Rec> copy = ref;
    EXPECT_EQ(base.Get(), r);
    EXPECT_TRUE(copy == ref);
    EXPECT_TRUE(ref == r);
    Object::DestroyImmediate(go);
    EXPECT_EQ(base.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // A handle whose object has died compares equal to one that never had an object.
    EXPECT_TRUE(ref == Ref<Rec>());
    Ref<Rec> none;
    EXPECT_FALSE(none);
}

// Starts come in creation order within a pass, as a walk over every behaviour would meet them: one
// created by a Start starts in the same pass, one enabled behind the pass waits for the next.
TEST_F(LifecycleTest, StartsRunInCreationOrderAndThoseEnabledBehindWaitAPass) {
    // The creation order is e, a, l, b, s, and later n; the expected logs below follow it.
    Rec* early = GameObject::Create("e")->AddComponent<Rec>("e");
    early->SetEnabled(false);
    Rec* a = GameObject::Create("a")->AddComponent<Rec>("a");
    Rec* late = GameObject::Create("l")->AddComponent<Rec>("l");
    late->SetEnabled(false);
    GameObject::Create("b")->AddComponent<Rec>("b");
    Take();
    a->on_enable = nullptr;
    // Writes nothing to the log itself, so only the effects of its Start are seen.
    struct Starter : Behaviour {
        std::function<void()> start;
        void Start() override { start(); }
    };
    Starter* s = GameObject::Create("s")->AddComponent<Starter>();
    s->start = [&] {
        // Both were created before s, so the pass has already gone by their places and they start
        // in the next frame. n is created after s, still ahead of the pass, and starts in this
        // one.
        early->SetEnabled(true);
        late->SetEnabled(true);
        GameObject::Create("n")->AddComponent<Rec>("n");
    };
    Frame();
    // a and b before the starter; then the new one; early and late were enabled behind the pass.
    EXPECT_EQ(Take(),
              "a.Start b.Start e.OnEnable l.OnEnable n.Awake n.OnEnable n.Start "
              "a.Update b.Update n.Update a.LateUpdate b.LateUpdate n.LateUpdate");
    Frame();
    // Updates also follow creation order and not the order of enabling: e comes before a, and l
    // between a and b.
    EXPECT_EQ(Take(),
              "e.Start l.Start e.Update a.Update l.Update b.Update n.Update "
              "e.LateUpdate a.LateUpdate l.LateUpdate b.LateUpdate n.LateUpdate");
    // A started behaviour must leave the waiting list, so nothing remains on it after this frame.
    EXPECT_EQ(ObjectRegistry::Instance().WaitingStartCount(), 0u);
}

// The frame hooks of a type are the ones it overrides, found once when it is added; an override that
// is not public still counts.
TEST_F(LifecycleTest, OnlyTheHooksATypeOverridesAreCalled) {
    struct Quiet : Behaviour {};
    struct Hidden : Behaviour {
        int updates = 0;

    private:
        // Private, so HooksOf cannot name it and its comparison with the base's hook fails, which
        // sets the bit. The call itself is virtual and reaches it anyway.
        void Update() override { ++updates; }
    };
    static_assert(Behaviour::HooksOf<Quiet>() == 0);
    // Bits 0 and 1 give 3; Rec leaves FixedUpdate alone, so bit 2 stays clear.
    static_assert(Behaviour::HooksOf<Rec>() == ((1u << Behaviour::kUpdate) | (1u << Behaviour::kLateUpdate)));
    static_assert(Behaviour::HooksOf<Hidden>() & (1u << Behaviour::kUpdate));
    Hidden* h = GameObject::Create("h")->AddComponent<Hidden>();
    GameObject::Create("q")->AddComponent<Quiet>();
    Frame();
    Frame();
    EXPECT_EQ(h->updates, 2);
}

}  // namespace
}  // namespace engine
