// GameplayChunk and WorldChunk on hand-built trees: what Initialize collects, the order and reach of the
// entity ticks, the pickup swap, showing and hiding, and the monument choice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/run/distance_activated.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/math/random.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "framework/random/random_with_range.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;

// An entity that notes what happens to it.
class Probe : public engine::Component, public IDistanceActivated {
public:
    // Borrowed from the fixture and used without a null check, so it must be set before the chunk
    // is initialised; AddProbe does that.
    std::vector<std::string>* log = nullptr;
    float offset = 0.0f;
    // A negative offset makes the entity due before the course reaches its position.
    float GetDistance() const override { return transform()->position().z + offset; }
    void Tick() override { log->push_back("tick " + name()); }
    void OnReset() override { log->push_back("reset " + name()); }
    void Initialize() override { log->push_back("init " + name()); }
};

// Builds chunks by hand in a fresh world. The probes of a test write into one shared log, so the
// order of calls across entities can be read from it.
class Chunks : public ::testing::Test {
protected:
    GameplayChunk* MakeChunk() {
        GameObject* root = GameObject::Create("Chunk");
        return root->AddComponent<GameplayChunk>();
    }
    // z is relative to the chunk, whereas the probe reports its distance from the world position,
    // so moving the chunk moves the distance too.
    Probe* AddProbe(GameplayChunk* chunk, const std::string& name, float z, float offset = 0.0f) {
        GameObject* o = GameObject::Create(name, chunk->transform());
        o->transform()->SetLocalPosition({0, 0, z});
        auto* p = o->AddComponent<Probe>();
        p->log = &log;
        p->offset = offset;
        return p;
    }
    Trigger* AddTrigger(GameplayChunk* chunk, const std::string& name, TriggerType type, float x, float z) {
        GameObject* o = GameObject::Create(name, chunk->transform());
        o->transform()->SetLocalPosition({x, 0, z});
        auto* t = o->AddComponent<Trigger>();
        t->type = type;
        return t;
    }
    // Returns the lines as one string and empties the log, so each call shows only what happened
    // since the last one.
    std::string Log() { return engine::testing::TakeJoined(log); }

    engine::testing::World world;
    std::vector<std::string> log;
};

TEST_F(Chunks, InitializeCollectsFromInactiveObjectsTooAndInitialisesEachEntity) {
    GameplayChunk* chunk = MakeChunk();
    AddProbe(chunk, "a", 5);
    Probe* hidden = AddProbe(chunk, "b", 2);
    hidden->gameObject()->SetActive(false);
    // Both the hidden probe and the hidden trigger must be found: a chunk may be initialised while
    // parts of it are switched off.
    AddTrigger(chunk, "t", TriggerType::Pickup, 0, 1)->gameObject()->SetActive(false);
    GameObject::Create("spawn", chunk->transform())->AddComponent<PowerupSpawn>();
    chunk->Initialize();
    EXPECT_EQ(chunk->distanceactivated.size(), 2u);
    EXPECT_EQ(chunk->triggers.size(), 1u);
    EXPECT_EQ(chunk->powerupSpawns.size(), 1u);
    // "a" lies at 5 and "b" at 2, yet "a" comes first: Initialize calls the entities in authored
    // order, and not by distance.
    EXPECT_EQ(Log(), "init a init b");
}

TEST_F(Chunks, EntitiesTickInOrderOfTheirDistanceUpToTheReach) {
    GameplayChunk* chunk = MakeChunk();
    // With the chunk at 100 the distances become 120 for far, 100 + 30 - 25 = 105 for early, and
    // 110 for near and alsoNear, so the expected order differs from the authored one.
    chunk->transform()->SetPosition({0, 0, 100});
    AddProbe(chunk, "far", 20);
    AddProbe(chunk, "early", 30, -25);  // activates 25 units before its position: at 105
    AddProbe(chunk, "near", 10);
    AddProbe(chunk, "alsoNear", 10);  // the same distance as "near": authored order decides
    chunk->Initialize();
    // Throws away the init lines, so the comparisons below see only ticks.
    Log();
    // The one exactly at the reach is ticked; the first beyond it stops the walk.
    EXPECT_FALSE(chunk->TickDistanceEntities(110.0f));
    EXPECT_EQ(Log(), "tick early tick near tick alsoNear");
    // True means that no entity was left beyond the reach. Entities ticked in the previous call
    // are ticked again, since each call walks from the start.
    EXPECT_TRUE(chunk->TickDistanceEntities(120.0f));
    EXPECT_EQ(Log(), "tick early tick near tick alsoNear tick far");
    // The nearest entity is due at 105, so a reach of 104 ticks nothing and reports that some are
    // still ahead.
    EXPECT_FALSE(chunk->TickDistanceEntities(104.0f));
    EXPECT_EQ(Log(), "");
}

TEST_F(Chunks, AChunkWithoutEntitiesLetsTheCourseGoOn) {
    GameplayChunk* chunk = MakeChunk();
    chunk->Initialize();
    // Even a reach far behind the chunk gives true, because there is no entity to wait for. A
    // false here would hold up the course at an empty chunk.
    EXPECT_TRUE(chunk->TickDistanceEntities(-1000.0f));
}

// Counts only where some test source of this binary links the counting allocator in.
TEST_F(Chunks, TickingAWarmChunkAllocatesNothing) {
    if (!engine::testing::AllocationCounter::Installed())
        GTEST_SKIP() << "no counting allocator in this binary";
    GameplayChunk* chunk = MakeChunk();
    // The probes are added from distance 6 down to 1, the reverse of their tick order, so the
    // sorting has real work to do before the count starts.
    for (int i = 0; i < 6; ++i) AddProbe(chunk, "p" + std::to_string(i), static_cast<float>(6 - i));
    chunk->Initialize();
    // The probes append to this vector themselves; reserving room, which clear keeps, stops the
    // test's own log from growing during the count.
    log.reserve(256);
    log.clear();
    // Created after Initialize, so that building and sorting the lists are not counted, only the
    // ticks.
    engine::testing::AllocationCounter counter;
    for (int frame = 0; frame < 3; ++frame) chunk->TickDistanceEntities(-1.0f + frame);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(Chunks, ShowResetsTheEntitiesBringsBackHiddenTriggersAndActivates) {
    GameplayChunk* chunk = MakeChunk();
    AddProbe(chunk, "e", 1);
    Trigger* pickup = AddTrigger(chunk, "p", TriggerType::Pickup, 0, 1);
    chunk->Initialize();
    Log();
    // The trigger is hidden on its own, as after a contact, and then the whole chunk; Show has to
    // undo both.
    pickup->Hide();
    chunk->Hide();
    EXPECT_FALSE(chunk->gameObject()->activeSelf());
    chunk->Show();
    EXPECT_TRUE(chunk->gameObject()->activeSelf());
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    // Only a reset is logged: showing a chunk again must not run Initialize a second time.
    EXPECT_EQ(Log(), "reset e");
}

TEST_F(Chunks, ReplacePickupWithPutsThePowerupInPlaceOfAPickup) {
    GameplayChunk* chunk = MakeChunk();
    // An obstacle placed ahead of the pickups shows that the draw runs over the pickups alone and
    // not over all triggers.
    AddTrigger(chunk, "wall", TriggerType::Obstacle, 0, 3);
    Trigger* a = AddTrigger(chunk, "a", TriggerType::Pickup, -1, 5);
    Trigger* b = AddTrigger(chunk, "b", TriggerType::Pickup, 1, 9);
    chunk->Initialize();
    Trigger* star = GameObject::Create("Star")->AddComponent<Trigger>();
    star->type = TriggerType::Star;
    star->Hide();

    // Two generators with the same seed give the same draws, so one predicts the choice of the
    // other: 0 stands for "a" and 1 for "b". A further draw inside ReplacePickupWith before the
    // choice would break the prediction.
    RandomWithRange seeded(7);
    RandomWithRange same(7);
    const int expected = same.Range(0, 2);
    ASSERT_TRUE(chunk->ReplacePickupWith(star, &seeded));
    Trigger* chosen = expected == 0 ? a : b;
    Trigger* other = expected == 0 ? b : a;
    EXPECT_FALSE(chosen->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_TRUE(star->gameObject()->activeSelf());
    EXPECT_EQ(star->transform()->position(), chosen->transform()->position());
    // The chunk has to remember the power-up as temporary, because it is not one of the chunk's
    // own triggers.
    ASSERT_EQ(chunk->temporaryTriggers().size(), 1u);
    EXPECT_EQ(chunk->temporaryTriggers()[0], star);

    // Without a generator the global one draws.
    engine::Random::InitState(3);
    // Seeding the global generator just above makes this call repeatable.
    EXPECT_TRUE(chunk->ReplacePickupWith(star, nullptr));
}

TEST_F(Chunks, ReplacePickupWithOnAChunkWithoutPickupsChangesNothing) {
    GameplayChunk* chunk = MakeChunk();
    AddTrigger(chunk, "wall", TriggerType::Obstacle, 0, 3);
    chunk->Initialize();
    Trigger* star = GameObject::Create("Star")->AddComponent<Trigger>();
    star->Hide();
    // The caller learns from the false result that the power-up was not used; it must stay hidden
    // and unrecorded.
    EXPECT_FALSE(chunk->ReplacePickupWith(star, nullptr));
    EXPECT_TRUE(chunk->temporaryTriggers().empty());
    EXPECT_FALSE(star->gameObject()->activeSelf());
}

// Adds the number of landmarks as a parameter to the chunk fixture.
class Monuments : public Chunks, public ::testing::WithParamInterface<int> {};

TEST_P(Monuments, AMonumentChunkShowsOneOfItsLandmarksAndHidesItAgain) {
    const int count = GetParam();
    GameObject* root = GameObject::Create("M");
    std::vector<GameObject*> landmarks;
    for (int i = 0; i < count; ++i)
        landmarks.push_back(GameObject::Create("L" + std::to_string(i), root->transform()));
    WorldChunk* chunk = nullptr;
    {
        // Awake waits until the scope closes. Without it, Awake would run inside AddComponent,
        // before the chunk type and the landmarks are set.
        engine::DeferAwakeScope defer;  // as the builder does: fields first, then Awake
        chunk = root->AddComponent<WorldChunk>();
        chunk->chunkType = WorldChunk::ChunkType::Monument;
        chunk->monuments = landmarks;
    }
    // No Show has run yet, so it is the chunk's waking that hid the landmarks.
    for (GameObject* l : landmarks) EXPECT_FALSE(l->activeSelf());
    // Several rounds are played because the choice may differ each time; the checks hold whichever
    // landmark is picked.
    for (int round = 0; round < 5; ++round) {
        chunk->Show();
        EXPECT_TRUE(root->activeSelf());
        int shown = 0;
        for (GameObject* l : landmarks) shown += l->activeSelf() ? 1 : 0;
        // One landmark at most is visible: none of 0, the single one of 1, and exactly one of 3.
        EXPECT_EQ(shown, count == 0 ? 0 : 1);
        if (count == 1) {
            EXPECT_EQ(chunk->currentMonument, landmarks[0]);
        }
        chunk->Hide();
        EXPECT_FALSE(root->activeSelf());
        // The choice is cleared on hiding, so the next Show starts anew.
        EXPECT_EQ(chunk->currentMonument, nullptr);
        for (GameObject* l : landmarks) EXPECT_FALSE(l->activeSelf());
    }
}

// No landmark, one without a real choice, and several to choose from.
INSTANTIATE_TEST_SUITE_P(Landmarks, Monuments, ::testing::Values(0, 1, 3));

TEST_F(Chunks, PrintSizeFromContentsLogsTheDepthOfTheRenderedContents) {
    GameplayChunk* chunk = MakeChunk();
    chunk->PrintSizeFromContents();
    // Fatal, because taking the last line of an empty log is undefined. The chunk has no rendered
    // contents, so the reported depth is 0.
    ASSERT_FALSE(world.log().Lines().empty());
    EXPECT_EQ(world.log().Lines().back().text, "Chunk has size 0");
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
