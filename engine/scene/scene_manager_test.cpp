// Scene loading: single loads at the end of the frame, persistent objects, additive loads and
// unloads, build indices, prefabs, and routines waiting on a load.
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/routine/scheduler.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Shared by the tests: the Named components append to it, Take drains it, and the fixture's
// constructor clears it so that no entry leaks in from an earlier test.
std::vector<std::string> g_log;

class Named : public Behaviour {
public:
    // An entry starting with "unset" would mean that Awake ran before the builder gave the
    // component its label.
    std::string label = "unset";
    void Awake() override { g_log.push_back(label + ".Awake@" + std::to_string(Time::frameCount())); }
    void Start() override { g_log.push_back(label + ".Start@" + std::to_string(Time::frameCount())); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy@" + std::to_string(Time::frameCount())); }
};

// Each scene holds one root named as the scene with a child "child"; the label is set after
// AddComponent, as builders do, so Awake shows whether it was deferred.
void BuildNamed(Scene& scene) {
    GameObject* root = GameObject::Create(scene.name());
    root->AddComponent<Named>()->label = scene.name();
    GameObject::Create("child", root->transform());
}

// Returns the entries joined by spaces and leaves the log empty, so each expectation covers only
// what happened since the previous call.
std::string Take() {
    return testing::TakeJoined(g_log);
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        g_log.clear();
        SceneRegistry::Clear();
        Prefabs::Clear();
        // The order of registration gives the build indices: boot is 0, home 1 and level 2.
        for (const char* name : {"boot", "home", "level"}) SceneRegistry::Register(name, BuildNamed);
    }
    ~SceneTest() override {
        SceneRegistry::Clear();
        Prefabs::Clear();
    }
    // Boot leaves the frame count at 0, so the first call runs frame 1. The numbers after "@" in
    // the expected logs are counted this way.
    void Frame() { world.Step(1, 0.01f); }
    // The names of the loaded scenes in index order. The persistent scene is not among them, which
    // is why a test with a kept object still expects a single name.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            out.push_back(SceneManager::GetSceneAt(i)->name());
        return out;
    }

    testing::World world;
};

TEST_F(SceneTest, BootLoadsBuildIndexZeroAtOnce) {
    world.Boot();
    // No Frame has run, so the load is immediate here, and Start is still missing because it waits
    // for the next frame.
    EXPECT_EQ(Take(), "boot.Awake@0");
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "boot");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(SceneRegistry::IndexOf("level"), 2);
    EXPECT_EQ(SceneRegistry::NameAt(1), "home");
    EXPECT_NE(GameObject::Find("boot/child"), nullptr);
}

TEST_F(SceneTest, SingleLoadHappensAtTheEndOfTheFrame) {
    world.Boot();
    Frame();  // frame 1
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer would dangle.
    Ref<GameObject> old_root(GameObject::Find("boot"));
    GameObject* keep = GameObject::Create("keep");
    GameObject* keep_child = GameObject::Create("keep-child", keep->transform());
    SceneManager::DontDestroyOnLoad(keep_child);  // takes its root along
    Ref<GameObject> kept(keep);
    // Drops boot's Awake and Start entries, leaving only what the load itself causes.
    Take();

    auto op = SceneManager::LoadSceneAsync("home");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(Loaded(), std::vector<std::string>{"boot"}) << "nothing changes before the end of the frame";
    Frame();  // frame 2: boot is destroyed and home built at its end
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    // The old scene is torn down before the new one is built, both within frame 2. Start of the
    // new scene follows in frame 3.
    EXPECT_EQ(Take(), "boot.OnDestroy@2 home.Awake@2");
    EXPECT_FALSE(old_root);
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(keep_child->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(Loaded(), std::vector<std::string>{"home"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "home");
    EXPECT_EQ(GameObject::Find("keep/keep-child"), keep_child);
    Frame();
    EXPECT_EQ(Take(), "home.Start@3");

    // A new object goes to the new active scene and goes with it on the next load.
    Ref<GameObject> made(GameObject::Create("made"));
    EXPECT_EQ(made->scene()->name(), "home");
    // Index 0 is boot, so this also covers loading by build index.
    SceneManager::LoadSceneAsync(0);
    Frame();
    EXPECT_FALSE(made);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"boot"});
}

TEST_F(SceneTest, RoutineWaitingOnALoadResumesTheNextFrame) {
    world.Boot();
    GameObject* host = GameObject::Create("host");
    // Without this the single load would destroy the host, and its routine would stop instead of
    // resuming.
    SceneManager::DontDestroyOnLoad(host);
    Behaviour* b = host->AddComponent<Behaviour>();
    long long resumed_at = -1;
    bool scene_ready = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the routine; a temporary would leave them dangling.
    auto load = [&]() -> Routine {
        co_yield SceneManager::LoadSceneAsync("level");
        resumed_at = Time::frameCount();
        scene_ready = GameObject::Find("level") != nullptr;
    };
    Frame();  // frame 1
    b->StartCoroutine(load());
    Frame();  // frame 2: the load completes at its end
    // Still the starting value: finishing the load at the end of frame 2 does not resume the
    // routine within that frame.
    EXPECT_EQ(resumed_at, -1);
    Frame();
    EXPECT_EQ(resumed_at, 3);
    EXPECT_TRUE(scene_ready);
}

TEST_F(SceneTest, RoutinesOfUnloadedObjectsStop) {
    world.Boot();
    Behaviour* b = GameObject::Find("boot")->GetComponent<Named>();
    int steps = 0;
    auto tick = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_yield nullptr;
        }
    };
    b->StartCoroutine(tick());
    SceneManager::LoadSceneAsync("home");
    Frame();
    Frame();
    Frame();
    // One step runs inside StartCoroutine and one in frame 1. The load at the end of that frame
    // destroys the host, so frames 2 and 3 add nothing.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 0u);
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
    world.Boot();
    std::vector<std::string> events;
    // Added after Boot, so the load of boot itself leaves no event in the list checked below.
    SceneManager::sceneLoaded.Add([&](Scene& s, LoadSceneMode m) {
        events.push_back("loaded " + s.name() + (m == LoadSceneMode::Additive ? " additive" : " single"));
    });
    SceneManager::sceneUnloaded.Add([&](Scene& s) { events.push_back("unloaded " + s.name()); });
    auto op = SceneManager::LoadSceneAsync("home", LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"boot", "home"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "boot") << "an additive load keeps the active scene";
    EXPECT_NE(GameObject::Find("home/child"), nullptr);
    Take();

    // This removes the active scene, so the one that remains, home, has to become active in its
    // place.
    auto unload = SceneManager::UnloadSceneAsync("boot");
    Frame();
    EXPECT_TRUE(unload->isDone());
    // Home was built at the end of frame 1, so its Start runs during frame 2, ahead of the unload
    // at that frame's end.
    EXPECT_EQ(Take(), "home.Start@2 boot.OnDestroy@2");
    EXPECT_EQ(Loaded(), std::vector<std::string>{"home"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "home");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded home additive", "unloaded boot"}));
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("home")));
    EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
}

TEST_F(SceneTest, UnknownScenesAreReportedAndNeverComplete) {
    world.Boot();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::shared_ptr<AsyncOperation> (*call)();
        const char* message;
    };
    const Case cases[] = {
        {"load by name", [] { return SceneManager::LoadSceneAsync("nowhere"); }, "nowhere"},
        {"load by index", [] { return SceneManager::LoadSceneAsync(9); }, "build index 9"},
        {"unload", [] { return SceneManager::UnloadSceneAsync("nowhere"); }, "unload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise an error logged by an earlier case could satisfy this one's check.
        world.log().Clear();
        auto op = c.call();
        // A valid load is done after one frame; the second shows that the operation is not merely
        // late.
        Frame();
        Frame();
        EXPECT_FALSE(op->isDone());
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, c.message)) << world.log().Joined();
        EXPECT_EQ(Loaded(), std::vector<std::string>{"boot"});
    }
}

TEST_F(SceneTest, BuilderFieldsAreSetBeforeAwake) {
    world.Boot("level");
    // BuildNamed sets the label after AddComponent returns, so seeing "level" here proves that
    // Awake waited for the builder.
    EXPECT_EQ(Take(), "level.Awake@0");
}

TEST_F(SceneTest, PrefabTreesWakeWhenComplete) {
    world.Boot();
    // The builder returns the root of its tree, and that is what Instantiate hands back.
    Prefabs::Register("pickup", [](Transform* parent) {
        GameObject* go = GameObject::Create("pickup", parent);
        go->AddComponent<Named>()->label = "pickup";
        GameObject::Create("mesh", go->transform())->AddComponent<Named>()->label = "mesh";
        return go;
    });
    Take();
    GameObject* parent = GameObject::Find("boot");
    GameObject* p = Prefabs::Instantiate("pickup", parent->transform());
    // No frame has passed, so both Awakes ran inside Instantiate, parent before child, and each
    // already saw its label.
    EXPECT_EQ(Take(), "pickup.Awake@0 mesh.Awake@0");
    EXPECT_EQ(p->transform()->parent(), parent->transform());
    EXPECT_EQ(GameObject::Find("boot/pickup/mesh"), p->transform()->GetChild(0)->gameObject());
    EXPECT_TRUE(Prefabs::Has("pickup"));
    // An unknown prefab throws at once, unlike an unknown scene, which logs an error and gives an
    // operation that stays unfinished.
    EXPECT_THROW(Prefabs::Instantiate("nothing"), Exception);
}

}  // namespace
}  // namespace engine
