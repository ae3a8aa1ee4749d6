// Per-frame paths of the machine and its runners allocate nothing once warmed up. This binary counts
// every heap allocation.
#include <gtest/gtest.h>

#include "engine/testing/alloc_counter.h"
#include "framework/testing/machine.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

using namespace machine_test;

struct Ticks : TestMachine::UpdateBehaviour {
    int updates = 0, lates = 0, fixeds = 0;
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lates; }
    void OnFixedUpdate() override { ++fixeds; }
};

struct Waits : TestMachine::EnumeratorBehaviour {
    int steps = 0;
    engine::Routine Enumerator() override {
        for (;;) {
            ++steps;
            co_yield nullptr;
            co_yield engine::WaitForSeconds{0.05f};
        }
    }
};

TEST_F(MachineFixture, TicksAndWaitingRoutinesAllocateNothingPerFrame) {
    // Without the counting allocator installed, a count of zero would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    machine->ActivateBehaviour<Ticks>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<TestMachine>();
    second->ActivateBehaviour<Waits>();
    // One-time allocations, such as the routine's frame and list growth, happen in these frames
    // and stay out of the count.
    world.Step(60);  // warm-up

    engine::testing::AllocationCounter counter;
    world.Step(600);
    // Read before the checks below, so that nothing they allocate is counted.
    const long long allocations = counter.count();

    EXPECT_EQ(allocations, 0);
    EXPECT_GE(State<Ticks>()->updates, 660);
    EXPECT_GT(State<Ticks>()->fixeds, 0);
    // A pass takes about four frames, one for the null yield and three for 0.05 s at 60 frames a
    // second, so 660 frames give about 165.
    EXPECT_GT(second->GetBehaviourInstance<Waits>()->steps, 100);
}

TEST(AllocationCounter, SeesAnAllocation) {
    engine::testing::AllocationCounter counter;
    auto p = std::make_unique<int>(3);
    // Exactly one: allocations made before the counter was constructed are not included.
    EXPECT_EQ(counter.count(), 1);
}

}  // namespace
