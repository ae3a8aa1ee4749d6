// The frame loop: phase order, frame time clamping and reset, fixed steps, and hooks that change
// the hook list while it runs.
#include "engine/loop/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/loop/time.h"
#include "engine/routine/scheduler.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Shared by these tests and not tied to a World, so entries stay until they are taken or cleared.
std::vector<std::string> g_log;

// Logs each callback by name, so the order of calls can be compared as text.
class Phases : public Behaviour {
public:
    void Start() override { g_log.push_back("Start"); }
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }
};

std::string Join() {
    return testing::TakeJoined(g_log);
}

TEST(EngineTest, OneFrameRunsThePhasesInOrder) {
    testing::World world;
    g_log.clear();
    Engine& e = Engine::Instance();
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::AfterInput, "AfterInput"},
        {FramePhase::Physics, "Physics"},
        {FramePhase::BeforeUpdate, "BeforeUpdate"},
        {FramePhase::AfterUpdate, "AfterUpdate"},
        {FramePhase::BeforeLateUpdate, "BeforeLate"},
        {FramePhase::AfterLateUpdate, "AfterLate"},
        {FramePhase::Render, "Render"},
        {FramePhase::EndOfFrame, "EndOfFrame"},
    };
    for (const auto& [phase, name] : phases)
        e.AddHook(phase, [name = name](float) { g_log.push_back(name); });
    GameObject* go = GameObject::Create("p");
    Phases* p = go->AddComponent<Phases>();
    // Logs twice in the single frame: once in the routines step, and once after Render, when its
    // end-of-frame wait is over.
    auto r = []() -> Routine {
        for (;;) {
            co_yield nullptr;
            g_log.push_back("routine");
            co_yield WaitForEndOfFrame{};
            g_log.push_back("end-routine");
        }
    };
    p->StartCoroutine(r());
    // Destroy is requested before the frame, yet the object still goes through every phase,
    // because Step carries out destroys last. That is why OnDestroy closes the expected text.
    Object::Destroy(go);
    // 0.02 s is exactly one fixed step, so FixedUpdate and Physics each appear once.
    world.Step(1, 0.02f);
    EXPECT_EQ(Join(),
              "AfterInput Start FixedUpdate Physics BeforeUpdate Update AfterUpdate routine BeforeLate "
              "LateUpdate AfterLate Render end-routine EndOfFrame OnDestroy");
}

TEST(EngineTest, FrameTimeIsClampedAndResetAfterAResume) {
    testing::World world;
    struct Case {
        float real;
        float expected_delta;
    };
    for (const Case& c : {Case{0.01f, 0.01f}, Case{1.0f, 1.0f / 3.0f}, Case{-1.0f, 0.0f}}) {
        world.Step(1, c.real);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expected_delta) << c.real;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.expected_delta) << c.real;
    }
    // The negative frame adds nothing to either clock, but it still counts as a frame.
    EXPECT_NEAR(Time::time(), 0.01 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.01, 1e-6) << "real time is never clamped";
    EXPECT_EQ(Time::frameCount(), 3);

    // The pause has to come first: SetPaused(false) on an app that is not paused returns early and
    // resets nothing.
    Application::SetPaused(true);
    Application::SetPaused(false);
    // 0.25 s is below the 1/3 s cap, so only the resume can shorten this frame. The next one shows
    // that the reset is used up after a single frame.
    world.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime()) << "the first frame after a resume";
    world.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
}

TEST(EngineTest, FixedStepsFollowAccumulatedGameTime) {
    testing::World world;
    GameObject::Create("p")->AddComponent<Phases>();
    struct Case {
        float dt;
        int fixed_steps;
    };
    // 0.02 s steps: 0.01 + 0.01 makes one, 0.1 makes five, a clamped 1 s makes sixteen (1/3 s).
    const Case cases[] = {{0.01f, 0}, {0.01f, 1}, {0.1f, 5}, {1.0f, 16}, {0.005f, 0}};
    // The cases share one accumulator, so their order matters. The clamped second spends 0.32 of
    // 0.3333 s on sixteen steps and leaves about 0.0133 s; 0.005 s more gives 0.0183 s, still
    // short of a step.
    for (const Case& c : cases) {
        world.Step(1, c.dt);
        int n = 0;
        for (const auto& s : g_log) n += s == "FixedUpdate" ? 1 : 0;
        g_log.clear();
        EXPECT_EQ(n, c.fixed_steps) << c.dt;
    }
}

TEST(EngineTest, HooksAddedOrRemovedWhileRunning) {
    testing::World world;
    Engine& e = Engine::Instance();
    std::string calls;
    // Captured by reference, since the first hook is added before b and c receive their tokens.
    int b = 0, c = 0;
    bool changed = false;
    e.AddHook(FramePhase::Render, [&](float) {
        calls += "a";
        if (changed) return;
        changed = true;
        // Both entries come later in the running pass; their tokens become 0 and the pass skips
        // them.
        e.RemoveHook(c);
        e.RemoveHook(b);
        // So many additions can reallocate the list under the running hook, whose function stays
        // put on the heap.
        for (int i = 0; i < 16; ++i) e.AddHook(FramePhase::Render, [&](float) { calls += "."; });
    });
    b = e.AddHook(FramePhase::Render, [&](float) { calls += "b"; });
    c = e.AddHook(FramePhase::Render, [&](float) { calls += "c"; });
    e.AddHook(FramePhase::Render, [&](float) {
        calls += "d";
        e.RemoveHook(c);  // already gone
    });
    world.Step();
    calls += "|";
    world.Step();
    // The first pass runs only a and d. The second adds one dot for each of the sixteen new hooks.
    EXPECT_EQ(calls, "ad|ad................");
}

TEST(EngineTest, HookThatRemovesItself) {
    testing::World world;
    Engine& e = Engine::Instance();
    std::string calls;
    int self = 0;
    self = e.AddHook(FramePhase::AfterUpdate, [&](float) {
        calls += "s";
        e.RemoveHook(self);
        // Touches a capture after the removal, which works only because the entry is erased once
        // the pass has ended.
        calls += "-";  // still running after its removal
    });
    e.AddHook(FramePhase::AfterUpdate, [&](float) { calls += "n"; });
    world.Step();
    world.Step();
    // The first frame gives "s-n", the second only "n".
    EXPECT_EQ(calls, "s-nn");
}

}  // namespace
}  // namespace engine
