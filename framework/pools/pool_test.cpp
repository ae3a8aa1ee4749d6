// Pool: copies made from the template's prefab, reuse after return, stale stacks after a copy dies, and
// the instance's life with its scene.
#include "framework/pools/pool.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"

namespace {

using engine::GameObject;

// `made` holds the factory's running number, which tells copies apart by order of creation.
struct Tone : engine::Component {
    int made = 0;
};

class PoolTest : public ::testing::Test {
protected:
    // The template comes from the same factory as the copies, so the fixture's `made` is already 1
    // when a test starts, and the totals below include it.
    void SetUp() override {
        engine::SceneRegistry::Register("PoolScene", [](engine::Scene&) {});
        engine::SceneRegistry::Register("PoolOtherScene", [](engine::Scene&) {});
        // The factory names its root differently: the copy still carries the template's name.
        engine::Prefabs::Register(Pool::PrefabName("Beep"), [this](engine::Transform* parent) {
            GameObject* root = GameObject::Create("made by the factory", parent);
            root->AddComponent<Tone>()->made = ++made;
            return root;
        });
        world.Boot("PoolScene");
        GameObject* library = GameObject::Create("Library");
        // The library outlives a scene change, unlike the pool and its copies, which belong to the
        // active scene.
        engine::SceneManager::DontDestroyOnLoad(library);
        GameObject* beep = engine::Prefabs::Instantiate(Pool::PrefabName("Beep"), library->transform());
        // The pool uses the template's object name both as its key and to find the prefab. Left
        // with the factory's name, the template would lead to a prefab that is not registered.
        beep->SetName("Beep");
        beep->SetActive(false);  // a library template, never played itself
        templ = beep->GetComponent<Tone>();
    }

    engine::testing::World world;
    Tone* templ = nullptr;
    int made = 0;
};

TEST_F(PoolTest, InstanceIsOneObjectOfTheSceneAndANewOneAfterASceneChange) {
    Pool* pool = Pool::Instance();
    EXPECT_EQ(pool->gameObject()->name(), "Pool");
    EXPECT_EQ(pool->gameObject()->scene()->name(), "PoolScene");
    EXPECT_EQ(Pool::Instance(), pool);
    // The Ref turns false once the pool is destroyed, where a raw pointer would dangle.
    engine::Ref<Pool> old = pool;

    world.Boot("PoolOtherScene");
    EXPECT_FALSE(old);
    Pool* fresh = Pool::Instance();
    EXPECT_EQ(fresh->gameObject()->scene()->name(), "PoolOtherScene");
}

TEST_F(PoolTest, CopiesAreActiveRootsNamedAsTheTemplateAndReusedLastInFirstOut) {
    Pool* pool = Pool::Instance();
    Tone* one = pool->GetOrCreate(templ);
    Tone* two = pool->GetOrCreate(templ);
    ASSERT_NE(one, two);
    EXPECT_NE(one, templ);
    for (Tone* copy : {one, two}) {
        EXPECT_EQ(copy->gameObject()->name(), "Beep");
        EXPECT_TRUE(copy->gameObject()->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), nullptr);
        EXPECT_EQ(copy->gameObject()->scene(), engine::SceneManager::GetActiveScene());
    }
    EXPECT_EQ(made, 3);  // the template and two copies

    // The stack for "Beep" becomes [one, two] and is taken from the back, so `two` comes out
    // first. With both out it is empty, and the next request makes the fourth Tone.
    pool->ReturnToPool(one);
    pool->ReturnToPool(two);
    EXPECT_FALSE(one->gameObject()->activeSelf());
    EXPECT_FALSE(two->gameObject()->activeSelf());
    EXPECT_EQ(pool->GetOrCreate(templ), two);
    EXPECT_EQ(pool->GetOrCreate(templ), one);
    EXPECT_TRUE(one->gameObject()->activeSelf());
    EXPECT_EQ(made, 3);
    EXPECT_NE(pool->GetOrCreate(templ), one);
    EXPECT_EQ(made, 4);
}

TEST_F(PoolTest, ADestroyedCopyDropsTheWholeStackOfItsName) {
    Pool* pool = Pool::Instance();
    Tone* kept = pool->GetOrCreate(templ);
    Tone* doomed = pool->GetOrCreate(templ);
    pool->ReturnToPool(kept);
    // The stack is now [kept, doomed]. The next request pops the dead `doomed`, erases the whole
    // entry with `kept` in it, and makes Tone number 4.
    pool->ReturnToPool(doomed);
    GameObject::DestroyImmediate(doomed->gameObject());

    Tone* fresh = pool->GetOrCreate(templ);
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(made, 4);
    // `kept` was dropped with the stack: the next request makes another copy.
    EXPECT_NE(pool->GetOrCreate(templ), kept);
    // `kept` is still alive, but the pool no longer knows it, so nothing activates it again.
    EXPECT_FALSE(kept->gameObject()->activeSelf());
}

TEST_F(PoolTest, ReturningNothingOrADestroyedCopyIsIgnored) {
    Pool* pool = Pool::Instance();
    // Held as a Ref so that its destruction can be seen by ReturnToPool.
    engine::Ref<Tone> copy = pool->GetOrCreate(templ);
    GameObject::DestroyImmediate(copy->gameObject());
    pool->ReturnToPool(copy);
    pool->ReturnToPool(nullptr);
    pool->GetOrCreate(templ);
    // The template, the destroyed copy and this new one: neither ignored return put anything on
    // the stack.
    EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, ReuseAllocatesNothing) {
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    Pool* pool = Pool::Instance();
    Tone* copies[4];
    // This warm-up makes the four copies, the map entry and the vector's room before counting
    // starts. Popping keeps a vector's capacity, so later rounds need no memory.
    for (Tone*& c : copies) c = pool->GetOrCreate(templ);
    for (Tone* c : copies) pool->ReturnToPool(c);
    engine::testing::AllocationCounter counter;
    for (int round = 0; round < 20; ++round) {
        for (Tone*& c : copies) c = pool->GetOrCreate(templ);
        for (Tone* c : copies) pool->ReturnToPool(c);
    }
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
