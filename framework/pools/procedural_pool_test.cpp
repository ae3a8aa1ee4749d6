// ProceduralPool: prewarm, which free item Get takes, where Return puts it, the misuse errors with their
// exact texts, disposal, and no allocation once warm.
#include "framework/pools/procedural_pool.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/math/random.h"
#include "engine/testing/alloc_counter.h"

// Named (not anonymous) so that the full type names in the error texts can be written out.
namespace PoolTestItems {

struct Chunk {
    int serial = 0;
    std::vector<int>* disposed = nullptr;
    void Dispose() { disposed->push_back(serial); }
};
struct Bomb {};

}  // namespace PoolTestItems

namespace ProceduralPools {
namespace {

using PoolTestItems::Bomb;
using PoolTestItems::Chunk;

class ProceduralPoolTest : public ::testing::Test {
public:
    // A factory that numbers its chunks from 0 and owns them.
    ProceduralPool::Factory<Chunk> Maker() {
        return [this] {
            made.push_back(std::make_unique<Chunk>(Chunk{static_cast<int>(made.size()), &disposed}));
            return made.back().get();
        };
    }
    Chunk* At(int serial) { return made[static_cast<size_t>(serial)].get(); }

    engine::LogCapture log;
    std::vector<std::unique_ptr<Chunk>> made;
    std::vector<int> disposed;
};

TEST_F(ProceduralPoolTest, PrewarmMakesTheItemsAtOnceAndTheFirstFreeOneIsTakenFirst) {
    ProceduralPool pool(false);
    pool.AddItemType<Chunk>("a", 3, Maker());
    EXPECT_EQ(made.size(), 3u);
    pool.AddItemType<Chunk>("none", 0, Maker());
    EXPECT_EQ(made.size(), 3u);

    ProceduralPool two(false);
    two.AddItemType<Chunk>("b", 2, Maker());
    // Of [A, B] the last free one is never taken.
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        Chunk* taken = two.Get<Chunk>("b");
        EXPECT_EQ(taken, At(3));
        two.Return<Chunk>("b", taken);  // free list [B, A]: returned last, so A is now the one left out
        EXPECT_EQ(two.Get<Chunk>("b"), At(4));
        two.Return<Chunk>("b", At(4));  // back to [A, B]
    }
}

TEST_F(ProceduralPoolTest, ThePickIsTheGlobalGeneratorsDrawBelowTheFreeCountLessOne) {
    for (int seed = 1; seed <= 40; ++seed) {
        made.clear();
        ProceduralPool pool(false);
        pool.AddItemType<Chunk>("a", 5, Maker());
        engine::Random::InitState(seed);
        const int expected = engine::Random::Range(0, 4);
        const int next = engine::Random::Range(0, 3);
        engine::Random::InitState(seed);
        EXPECT_EQ(pool.Get<Chunk>("a")->serial, expected) << "seed " << seed;
        // The second pick draws from the four left, in order, leaving out the last.
        std::vector<int> left = {0, 1, 2, 3, 4};
        left.erase(left.begin() + expected);
        EXPECT_EQ(pool.Get<Chunk>("a")->serial, left[static_cast<size_t>(next)]) << "seed " << seed;
    }
}

TEST_F(ProceduralPoolTest, ReturnedItemsJoinTheEndOfTheFreeList) {
    ProceduralPool pool(false);
    pool.AddItemType<Chunk>("a", 1, Maker());
    Chunk* first = pool.Get<Chunk>("a");
    Chunk* second = pool.Get<Chunk>("a");  // none free: made on demand
    EXPECT_EQ(made.size(), 2u);
    pool.Return<Chunk>("a", first);
    pool.Return<Chunk>("a", second);
    EXPECT_EQ(pool.Get<Chunk>("a"), first);
    EXPECT_EQ(pool.Get<Chunk>("a"), second);  // the only free one
}

TEST_F(ProceduralPoolTest, AnEmptyPoolMakesAnItemEveryTimeAndWarnsOnlyWhenAsked) {
    for (bool warn : {false, true}) {
        SCOPED_TRACE(warn);
        made.clear();
        log.Clear();
        ProceduralPool pool(warn);
        pool.AddItemType<Chunk>("a", 0, Maker());
        for (int i = 0; i < 3; ++i) {
            Chunk* taken = pool.Get<Chunk>("a");
            EXPECT_EQ(taken, At(i));
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), warn ? 3 : 0);
        if (warn) {
            EXPECT_EQ(log.Lines()[0].text, "Allocating new PoolTestItems::Chunk.");
        }
    }
}

TEST_F(ProceduralPoolTest, OneIdMayServeSeveralTypes) {
    ProceduralPool pool(false);
    Bomb bomb;
    pool.AddItemType<Chunk>("shared", 1, Maker());
    pool.AddItemType<Bomb>("shared", 1, [&] { return &bomb; });
    EXPECT_EQ(pool.Get<Chunk>("shared"), At(0));
    EXPECT_EQ(pool.Get<Bomb>("shared"), &bomb);
}

TEST_F(ProceduralPoolTest, MisuseThrowsTheGeneralErrorAndLeavesThePoolAsItWas) {
    Chunk foreign;
    Bomb bomb;
    struct Case {
        const char* what;
        std::function<void(ProceduralPool&, ProceduralPoolTest&)> act;
        std::string message;
        int firstFree = 0;  // the item Get gives afterwards
    };
    const Case cases[] = {
        {"same id twice for a type",
         [](ProceduralPool& p, ProceduralPoolTest& t) { p.AddItemType<Chunk>("a", 4, t.Maker()); },
         "An item named a of the type PoolTestItems::Chunk has already been added."},
        {"get of an unknown type", [](ProceduralPool& p, ProceduralPoolTest&) { p.Get<Bomb>("a"); },
         "There are no items of type: PoolTestItems::Bomb"},
        {"get of an unknown id", [](ProceduralPool& p, ProceduralPoolTest&) { p.Get<Chunk>("b"); },
         "There are no items named b of type: PoolTestItems::Chunk"},
        {"return of an unknown type",
         [&](ProceduralPool& p, ProceduralPoolTest&) { p.Return<Bomb>("a", &bomb); },
         "There are no items of type: PoolTestItems::Bomb"},
        {"return to an unknown id",
         [](ProceduralPool& p, ProceduralPoolTest& t) { p.Return<Chunk>("b", t.At(0)); },
         "There are no items named b of type: PoolTestItems::Chunk"},
        {"return of a foreign item",
         [&](ProceduralPool& p, ProceduralPoolTest&) { p.Return<Chunk>("a", &foreign); },
         "Trying to return an PoolTestItems::Chunk that doesn't belong here."},
        {"return of an item never taken",
         [](ProceduralPool& p, ProceduralPoolTest& t) { p.Return<Chunk>("a", t.At(1)); },
         "Trying to return an PoolTestItems::Chunk that doesn't belong here."},
        {"return of the same item twice",
         [](ProceduralPool& p, ProceduralPoolTest&) {
             Chunk* taken = p.Get<Chunk>("a");
             p.Return<Chunk>("a", taken);  // free list [B, A]
             p.Return<Chunk>("a", taken);
         },
         "Trying to return an PoolTestItems::Chunk that doesn't belong here.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        made.clear();
        log.Clear();
        ProceduralPool pool(true);
        pool.AddItemType<Chunk>("a", 2, Maker());
        try {
            c.act(pool, *this);
            ADD_FAILURE() << "no error";
        } catch (const engine::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(made.size(), 2u);
        EXPECT_EQ(pool.Get<Chunk>("a"), At(c.firstFree));
        EXPECT_EQ(pool.Get<Chunk>("a"), At(1 - c.firstFree));
        EXPECT_THROW(pool.Get<Bomb>("a"), engine::Exception);
    }
}

TEST_F(ProceduralPoolTest, DisposeDisposesFreeItemsThenTakenOnesAndForgetsEveryPool) {
    ProceduralPool pool(false);
    Bomb bomb;  // has no Dispose of its own
    pool.AddItemType<Chunk>("a", 3, Maker());
    pool.AddItemType<Bomb>("b", 1, [&] { return &bomb; });
    engine::Random::InitState(3);
    Chunk* taken = pool.Get<Chunk>("a");
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        if (i != taken->serial) expected.push_back(i);
    expected.push_back(taken->serial);
    pool.Dispose();
    EXPECT_EQ(disposed, expected);
    EXPECT_THROW(pool.Get<Chunk>("a"), engine::Exception);
    EXPECT_THROW(pool.Get<Bomb>("b"), engine::Exception);
}

TEST_F(ProceduralPoolTest, GetAndReturnOfPrewarmedItemsAllocateNothing) {
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    ProceduralPool pool(true);
    pool.AddItemType<Chunk>("chunk-with-a-long-id-beyond-small-strings", 10, Maker());
    pool.AddItemType<Chunk>("pickup", 3, Maker());
    const std::string chunkId = "chunk-with-a-long-id-beyond-small-strings";
    Chunk* out[10];
    engine::testing::AllocationCounter counter;
    for (int round = 0; round < 50; ++round) {
        for (Chunk*& c : out) c = pool.Get<Chunk>(chunkId);
        for (Chunk* c : out) pool.Return<Chunk>(chunkId, c);
        pool.Return<Chunk>("pickup", pool.Get<Chunk>("pickup"));
    }
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(made.size(), 13u);
}

// Items built ahead are handed out, in the order they were built, only when the pool runs out, exactly
// where it would otherwise build one; the free list and its draws are as without them; handing them out
// allocates nothing.
TEST_F(ProceduralPoolTest, ReservedItemsStandInForItemsMadeOnDemand) {
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    ProceduralPool pool(false);
    pool.AddItemType<Chunk>("a", 1, Maker(), 2);
    ASSERT_EQ(made.size(), 3u);
    engine::testing::AllocationCounter counter;
    Chunk* first = pool.Get<Chunk>("a");
    Chunk* second = pool.Get<Chunk>("a");
    Chunk* third = pool.Get<Chunk>("a");
    pool.Return<Chunk>("a", second);
    pool.Return<Chunk>("a", first);
    pool.Return<Chunk>("a", third);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(first, At(0));
    EXPECT_EQ(second, At(1));
    EXPECT_EQ(third, At(2));
    // The pick draws from the free list below its count less one; returned items line up in the order
    // they came back.
    engine::Random::InitState(7);
    const int pick = engine::Random::Range(0, 2);
    engine::Random::InitState(7);
    Chunk* const lineUp[] = {second, first};
    EXPECT_EQ(pool.Get<Chunk>("a"), lineUp[pick]);
    pool.Get<Chunk>("a");
    pool.Get<Chunk>("a");
    EXPECT_EQ(made.size(), 3u);
    pool.Get<Chunk>("a");  // the reserve is spent: built now
    EXPECT_EQ(made.size(), 4u);
    pool.Dispose();
    EXPECT_EQ(disposed.size(), 4u);
}

}  // namespace
}  // namespace ProceduralPools
