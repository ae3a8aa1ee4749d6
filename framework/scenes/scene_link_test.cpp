// Scene links against small registered scenes: the three load modes, their errors, unloading, the
// persistent holder, and the authored links of the game.
#include "framework/scenes/scene_link.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/exceptions.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"

namespace SceneLinks {
namespace {

using engine::GameObject;
using engine::SceneManager;
using Mode = SceneLink::Mode;

// Carries no data; it gives the typed child lookups a component to match.
struct Marker : engine::Component {};

// The lambda keeps its own copy of the root names, because the registry runs it after this call
// has returned. Each load of the scene creates its roots afresh.
void RegisterScene(const std::string& name, std::vector<std::string> roots) {
    engine::SceneRegistry::Register(name, [roots](engine::Scene&) {
        for (const auto& root : roots) GameObject::Create(root)->AddComponent<Marker>();
    });
}

// The scene that holds persistent objects is not in this list, so a finished AddPersistent load
// shows only the scenes that were there before.
std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
    return names;
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* o : objects) names.push_back(o->name());
    return names;
}

class SceneLinkTest : public ::testing::Test {
protected:
    // The scenes are registered before the boot, which loads one of them by name.
    void SetUp() override {
        RegisterScene("LinkBoot", {"Boot"});
        RegisterScene("LinkA", {"A1", "A2"});
        RegisterScene("LinkB", {"B1"});
        world.Boot("LinkBoot");
    }

    // Steps the routine the way a state's runner does: one step per frame. Returns the frames it waited.
    int Run(engine::Routine routine, int maxFrames = 10) {
        // Counts the steps after which the routine still wanted to go on, so one that ends on its
        // first step gives 0. The limit turns a routine that never ends into a failure instead of
        // a hang.
        int frames = 0;
        while (routine.MoveNext()) {
            if (++frames > maxFrames) {
                ADD_FAILURE() << "routine did not end";
                break;
            }
            world.Step();
        }
        return frames;
    }

    engine::testing::World world;
    SceneLink a{"a", "LinkA"};
    SceneLink b{"b", "LinkB"};
};

TEST_F(SceneLinkTest, EachModeLeavesTheScenesAsItSays) {
    struct Case {
        Mode mode;
        std::vector<std::string> loaded;
        std::string active;
        int frames;
        bool holder;
    };
    // Replace and Add wait one frame for the load. AddPersistent waits a second one for unloading
    // the emptied scene, which is why its list shows LinkBoot alone.
    const Case cases[] = {
        {Mode::Replace, {"LinkA"}, "LinkA", 1, false},
        {Mode::Add, {"LinkBoot", "LinkA"}, "LinkBoot", 1, false},
        {Mode::AddPersistent, {"LinkBoot"}, "LinkBoot", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh boot and a fresh link for each case keep the scenes and holder of the previous
        // mode out of the next.
        world.Boot("LinkBoot");
        SceneLink link{"a", "LinkA"};
        EXPECT_EQ(Run(link.Load(c.mode)), c.frames);
        EXPECT_EQ(LoadedScenes(), c.loaded);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.active);
        EXPECT_EQ(static_cast<bool>(link.persistentRoot), c.holder);
        // After AddPersistent the contents live on but their scene does not, so the lookup by name
        // finds nothing.
        EXPECT_EQ(link.scene() != nullptr, c.mode != Mode::AddPersistent);
    }
}

TEST_F(SceneLinkTest, ReplaceOfTheOnlySceneReloadsItAndActivatesTheFreshCopy) {
    SceneLink boot{"boot", "LinkBoot"};
    // The reference turns false once its object is destroyed, which proves that the old root went
    // and was not reused. The name is equal before and after, so the handle has to tell the two
    // copies apart.
    engine::Ref<GameObject> old = GameObject::Find("Boot");
    const int oldHandle = SceneManager::GetActiveScene()->handle();
    Run(boot.Load(Mode::Replace));
    EXPECT_FALSE(old);
    ASSERT_EQ(LoadedScenes(), std::vector<std::string>{"LinkBoot"});
    EXPECT_NE(SceneManager::GetActiveScene()->handle(), oldHandle);
    EXPECT_EQ(SceneManager::GetActiveScene(), boot.scene());
    EXPECT_NE(GameObject::Find("Boot"), nullptr);
}

TEST_F(SceneLinkTest, MisuseThrowsOnTheFirstStepAndChangesNothing) {
    SceneLink onlyScene{"boot", "LinkBoot"};
    struct Case {
        const char* what;
        SceneLink* link;
        bool unload;
        Mode mode;
        std::string message;
    };
    const Case cases[] = {
        {"add a loaded scene", &a, false, Mode::Add, "Scene \"LinkA\" is already loaded."},
        {"keep a loaded scene", &a, false, Mode::AddPersistent, "Scene \"LinkA\" is already loaded."},
        {"unload the last scene", &onlyScene, true, Mode::Replace, "Can not unload the last scene."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Boot("LinkBoot");
        // The load cases need LinkA loaded to provoke the error. The unload case needs LinkBoot
        // alone, so that the count is below two.
        if (!c.unload) Run(a.Load(Mode::Add));
        const auto before = LoadedScenes();
        engine::Routine routine = c.unload ? c.link->Unload() : c.link->Load(c.mode);
        try {
            routine.MoveNext();
            ADD_FAILURE() << "no error";
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The throw comes before any engine operation is started, so nothing is queued and the
        // extra step below must leave the list as it was.
        EXPECT_FALSE(SceneManager::HasPending());
        world.Step();
        EXPECT_EQ(LoadedScenes(), before);
    }
}

TEST_F(SceneLinkTest, AddPersistentKeepsTheContentsUnderOneHolderAndUnloadsTheScene) {
    EXPECT_EQ(Run(a.Load(Mode::AddPersistent)), 2);
    GameObject* holder = a.persistentRoot.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "SceneLink: a -> LinkA");
    EXPECT_EQ(holder->scene(), SceneManager::PersistentScene());
    // The holder is the only source here, since the scene has been unloaded; each root therefore
    // appears once.
    EXPECT_EQ(Names(a.GetChildren()), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(a.GetChildren<Marker>().size(), 2u);
    EXPECT_EQ(a.GetChild<Marker>()->gameObject()->name(), "A1");
    EXPECT_EQ(a.scene(), nullptr);

    // The contents outlive a later single load.
    Run(b.Load(Mode::Replace));
    EXPECT_TRUE(a.persistentRoot);
    EXPECT_EQ(holder->transform()->childCount(), 2);
}

// The second load is not refused as already loaded, because the first one ended by unloading the
// scene. The link then points at the newer holder, and its Unload would no longer reach the first.
TEST_F(SceneLinkTest, ASecondAddPersistentLoadsAgainAndLeavesTheFirstHolderAlive) {
    Run(a.Load(Mode::AddPersistent));
    engine::Ref<GameObject> first = a.persistentRoot;
    Run(a.Load(Mode::AddPersistent));
    EXPECT_TRUE(first);
    EXPECT_TRUE(a.persistentRoot);
    EXPECT_NE(a.persistentRoot.Get(), first.Get());
}

TEST_F(SceneLinkTest, UnloadAfterAddPersistentDestroysTheHolderOnly) {
    Run(a.Load(Mode::AddPersistent));
    engine::Ref<GameObject> holder = a.persistentRoot;
    engine::Ref<GameObject> child = holder->transform()->GetChild(0)->gameObject();
    // Ends without a wait, as the scene was unloaded by the load itself and only the holder is
    // left to destroy.
    EXPECT_EQ(Run(a.Unload()), 0);
    EXPECT_FALSE(a.persistentRoot);
    // The link lets go of the holder at once, while the objects themselves are checked after the
    // next step.
    world.Step();
    EXPECT_FALSE(holder);
    EXPECT_FALSE(child);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"LinkBoot"});
}

TEST_F(SceneLinkTest, UnloadOfAnAddedSceneWaitsForTheEngine) {
    Run(a.Load(Mode::Add));
    engine::Ref<GameObject> root = GameObject::Find("A1");
    // One frame for the engine's unload; there is no holder after a plain Add.
    EXPECT_EQ(Run(a.Unload()), 1);
    EXPECT_FALSE(root);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"LinkBoot"});
    // Not loaded any more: nothing to do, whatever the count.
    EXPECT_EQ(Run(a.Unload()), 0);
}

TEST_F(SceneLinkTest, ASceneOutsideTheBuildEndsWithoutActivatingAnything) {
    SceneLink missing{"missing", "NoSuchScene"};
    for (Mode mode : {Mode::Replace, Mode::Add, Mode::AddPersistent}) {
        // No frame is waited, even for Replace: the routine ends at the registry check. Waiting
        // for the operation instead would run into the frame limit.
        EXPECT_EQ(Run(missing.Load(mode)), 0);
        EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"LinkBoot"});
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LinkBoot");
        EXPECT_FALSE(missing.persistentRoot);
    }
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "NoSuchScene"));
}

// A state's routine yields the load and goes on once the new scene is active.
struct Caller : engine::Behaviour {
    // Set after the component is added and before the routine starts, since Go uses it on its
    // first step.
    SceneLink* link = nullptr;
    std::string activeAfterLoad;
    engine::Routine Go() {
        co_yield link->Load(SceneLink::Mode::Replace);
        activeAfterLoad = SceneManager::GetActiveScene()->name();
    }
};

TEST_F(SceneLinkTest, AYieldingRoutineResumesWithTheNewSceneActive) {
    GameObject* core = GameObject::Create("Core");
    // Replace unloads LinkBoot, and the caller would be destroyed with it before its routine could
    // resume.
    SceneManager::DontDestroyOnLoad(core);
    Caller* caller = core->AddComponent<Caller>();
    caller->link = &b;
    caller->StartCoroutine(caller->Go());
    // Starting the routine runs it no further than the yielded load, so the name is still unset.
    EXPECT_TRUE(caller->activeAfterLoad.empty());
    world.Step(2);
    EXPECT_EQ(caller->activeAfterLoad, "LinkB");
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"LinkB"});
}

TEST(SceneLinkAssets, TheGameLinksNameItsScenes) {
    // This test has no fixture, so it registers the loader itself before asking for assets.
    RegisterLoaders();
    const std::pair<const char*, const char*> links[] = {
        {"map", "Map"},     {"tutorial", "Tutorial"}, {"endless", "Endless"}, {"defined", "Defined"},
        {"daily", "Daily"}, {"home", "Home"},         {"scan", "Scan"},
    };
    // The equal count makes an authored link that is absent from the table fail here; the loop
    // below catches a wrong scene name.
    EXPECT_EQ(engine::Assets::List("scenes").size(), std::size(links));
    for (const auto& [asset, scene] : links) {
        SceneLink* link = engine::Assets::Load<SceneLink>(asset);
        EXPECT_EQ(link->sceneName, scene);
        EXPECT_EQ(link->ToString(), std::string(asset) + " -> " + scene);
        EXPECT_FALSE(link->persistentRoot);
    }
}

}  // namespace
}  // namespace SceneLinks
