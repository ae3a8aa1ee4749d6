// The steady frame loop allocates nothing: behaviours updating, routines waiting in every way,
// frame hooks, events and a held touch. This binary counts every heap allocation.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/async_operation.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace engine {
namespace {

class Busy : public Behaviour {
public:
    Event<int> ticked;
    int sum = 0;
    void Update() override { ticked.Invoke(1); }
    void LateUpdate() override { sum += Input::touchCount(); }
    void FixedUpdate() override { ++sum; }
};

// Never finishes, so a routine that waits on it stays waiting for the whole test.
Routine Child() {
    for (;;) co_yield WaitForSeconds{0.1f};
}

TEST(FrameAllocTest, SteadyFrameLoopAllocatesNothing) {
    ASSERT_TRUE(testing::AllocationCounter::Installed());
    testing::World world;
    int hook_calls = 0;
    Engine::Instance().AddHook(FramePhase::AfterUpdate, [&](float) { ++hook_calls; });
    auto never = std::make_shared<AsyncOperation>();
    for (int i = 0; i < 4; ++i) {
        Busy* b = GameObject::Create("busy")->AddComponent<Busy>();
        b->ticked.Add([b](int n) { b->sum += n; });
        b->StartCoroutine([]() -> Routine {
            for (;;) co_yield nullptr;
        }());
        b->StartCoroutine([]() -> Routine {
            for (;;) {
                co_yield WaitForSeconds{0.05f};
                co_yield WaitForSecondsRealtime{0.05f};
                co_yield WaitForEndOfFrame{};
                co_yield WaitForFixedUpdate{};
            }
        }());
        b->StartCoroutine([]() -> Routine { co_yield Child(); }());
        Coroutine waiting_on = b->StartCoroutine(Child());
        // The handle and the operation are parameters, not captures: a coroutine copies its
        // parameters into its own frame, while captures would die with the temporary lambda at the
        // end of this statement.
        b->StartCoroutine([](Coroutine c, std::shared_ptr<AsyncOperation> op) -> Routine {
            co_yield c;
            co_yield op;
        }(waiting_on, never));
    }
    Input::FeedFingerDown(0, {1.0f, 2.0f});
    // Lets containers grow to their working size before counting begins.
    world.Step(30);  // warm-up

    testing::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) {
        if (i % 10 == 0) Input::FeedFingerMove(0, {static_cast<float>(i), 2.0f});
        // Deltas cycle through 1/60, 2/60 and 3/60 s, so the number of fixed steps varies from
        // frame to frame.
        world.Step(1, (i % 3 + 1) / 60.0f);
    }
    EXPECT_EQ(counter.count(), 0);
    // 30 warm-up frames plus 300 counted ones.
    EXPECT_EQ(hook_calls, 330);
    // Six per object: the every-frame loop, the loop of mixed waits, the parent and the Child it
    // yields, the separately started Child, and the routine waiting on that one.
    EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 4u * 6u);
}

}  // namespace
}  // namespace engine
