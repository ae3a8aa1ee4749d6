// Routine timing (the frame at which each step runs), nesting, waits on other routines, and
// stopping: from inside a step, by deactivation and by destruction.
#include "engine/routine/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/scene/async_operation.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Shared by the host and the free routines below. Order across routines is therefore part of what
// each test compares, and leftovers would leak into the next expectation unless cleared.
std::vector<std::string> g_log;

// The frame number is appended, so "r1@3" means step r1 ran in frame 3. Work done before the first
// Frame() is stamped @0.
void Mark(const std::string& what) {
    g_log.push_back(what + "@" + std::to_string(Time::frameCount()));
}

// Empties the log as well as returning it, joined with spaces; a bare Take() drops marks a test
// doesn't care about.
std::string Take() {
    return testing::TakeJoined(g_log);
}

// Runs `on_update` once in its next Update, and marks the frame phases when asked.
class Host : public Behaviour {
public:
    std::function<void()> on_update;
    std::function<void()> on_disable, on_destroy;
    bool mark_phases = false;
    void Update() override {
        if (mark_phases) Mark("update");
        // The exchange clears the member before the call, so the callback runs once and may
        // install another for the next Update.
        if (auto f = std::exchange(on_update, nullptr)) f();
    }
    void LateUpdate() override {
        if (mark_phases) Mark("late");
    }
    void OnDisable() override {
        if (on_disable) on_disable();
    }
    void OnDestroy() override {
        if (on_destroy) on_destroy();
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { g_log.clear(); }
    void Frame(float dt = 0.25f) { world.Step(1, dt); }
    // A fresh engine for the next case of a table.
    void Restart() {
        // Frame counting starts over here, which lets each case of a table expect the same "@1".
        // The old host pointer is dead after this call and must be replaced.
        Engine::ResetAll();
        g_log.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    // Starts `r` from the host's next Update, then runs `frames` frames in all.
    Coroutine StartInUpdate(std::function<Routine()> r, int frames, float dt = 0.25f) {
        Coroutine c;
        // The callback holds `c` by reference, so it has to run before this function returns:
        // `frames` must be at least 1.
        host->on_update = [&c, this, r] { c = host->StartCoroutine(r()); };
        for (int i = 0; i < frames; ++i) Frame(dt);
        return c;
    }

    testing::World world;
    Host* host = nullptr;
};

// The parameters are taken by value because a coroutine copies them into its own frame, where they
// outlive the call. Two waits named "r" give r0, r1 and r2; an empty list marks r0 and ends in the
// first step.
Routine Steps(std::vector<Yield (*)()> waits, std::string name) {
    Mark(name + "0");
    for (size_t i = 0; i < waits.size(); ++i) {
        co_yield waits[i]();
        Mark(name + std::to_string(i + 1));
    }
}

TEST_F(RoutineTest, EachWaitResumesAtItsFrame) {
    // Started in the Update of frame 1 (time 0.25 after it, 0.25 s frames).
    struct Case {
        const char* name;
        Yield (*wait)();
        const char* expected;
    };
    // With 0.25 s frames, a one-second wait begun at 0.25 is due at 1.25, which frame 5 reaches.
    // Half a second of real time is due at 0.75, in frame 3. An end-of-frame wait begun in Update
    // still fits into frame 1.
    const Case cases[] = {
        {"next frame", [] { return Yield(nullptr); }, "r0@1 r1@2"},
        {"one second of game time", [] { return Yield(WaitForSeconds{1.0f}); }, "r0@1 r1@5"},
        {"a zero wait still waits a frame", [] { return Yield(WaitForSeconds{0.0f}); }, "r0@1 r1@2"},
        {"a negative wait still waits a frame", [] { return Yield(WaitForSeconds{-1.0f}); }, "r0@1 r1@2"},
        {"real time", [] { return Yield(WaitForSecondsRealtime{0.5f}); }, "r0@1 r1@3"},
        {"end of frame", [] { return Yield(WaitForEndOfFrame{}); }, "r0@1 r1@1"},
        {"fixed update", [] { return Yield(WaitForFixedUpdate{}); }, "r0@1 r1@2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six frames run past the latest expected mark, so a surplus step would show up in the log
        // too.
        StartInUpdate([&] { return Steps({c.wait}, "r"); }, 6);
        EXPECT_EQ(Take(), c.expected);
        Restart();
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutineAndNullResumesAfterUpdate) {
    host->mark_phases = true;
    Frame();
    // Drops the marks of frame 1, which ran before any routine existed.
    Take();
    auto r = [] {
        return Steps({[] { return Yield(nullptr); }, [] { return Yield(WaitForEndOfFrame{}); }}, "r");
    };
    host->on_update = [&] {
        host->StartCoroutine(r());
        Mark("started");
    };
    Frame();
    Frame();
    // "r0" before "started" shows the first step running inside the call. In frame 3 the null wait
    // resumes between Update and LateUpdate, and the end-of-frame wait after LateUpdate.
    EXPECT_EQ(Take(), "update@2 r0@2 started@2 late@2 update@3 r1@3 late@3 r2@3");
}

TEST_F(RoutineTest, StartedBetweenFramesResumesInTheNextFrame) {
    host->StartCoroutine(Steps({[] { return Yield(nullptr); }, [] { return Yield(nullptr); }}, "r"));
    Frame();
    Frame();
    // The routine is already over by now; this extra frame must add no mark.
    Frame();
    EXPECT_EQ(Take(), "r0@0 r1@1 r2@2");
}

TEST_F(RoutineTest, TimedWaitUsesGameTimeClampedPerFrame) {
    // A 1 s frame is clamped to a third of a second of game time; real time runs a full second.
    auto r = [] { return Steps({[] { return Yield(WaitForSeconds{1.0f}); }}, "game"); };
    auto rr = [] { return Steps({[] { return Yield(WaitForSecondsRealtime{1.0f}); }}, "real"); };
    host->on_update = [&] {
        host->StartCoroutine(r());
        host->StartCoroutine(rr());
    };
    // Both start in frame 1. Game time is then 1/3, so the wait is due at 4/3, reached in frame 4.
    // Real time is 1 s, so its wait is due at 2 s, in frame 2.
    for (int i = 0; i < 5; ++i) Frame(1.0f);
    EXPECT_EQ(Take(), "game0@1 real0@1 real1@2 game1@4");
}

// With no waits this ends within its first step, yet it is still a coroutine because the body
// contains co_yield.
Routine Child(int waits) {
    Mark("child0");
    for (int i = 0; i < waits; ++i) co_yield nullptr;
    Mark("child-end");
}

// Yielding a Routine, rather than a Coroutine handle, makes the scheduler run it as a nested child
// while the parent is suspended.
Routine Parent(int child_waits) {
    Mark("parent0");
    co_yield Child(child_waits);
    Mark("parent1");
    co_yield nullptr;
    Mark("parent2");
}

TEST_F(RoutineTest, NestedRoutineRunsAsChildAndParentResumesTheFrameItEnds) {
    struct Case {
        int child_waits;
        const char* expected;
    };
    // With 3 waits the child starts in frame 1, resumes in frames 2, 3 and 4 and ends there;
    // parent1 follows in frame 4, so nesting itself costs no frame.
    const Case cases[] = {
        {0, "parent0@1 child0@1 child-end@1 parent1@1 parent2@2"},
        {1, "parent0@1 child0@1 child-end@2 parent1@2 parent2@3"},
        {3, "parent0@1 child0@1 child-end@4 parent1@4 parent2@5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child_waits);
        Coroutine parent = StartInUpdate([&] { return Parent(c.child_waits); }, 6);
        EXPECT_EQ(Take(), c.expected);
        EXPECT_FALSE(parent.IsRunning());
        // Checks that neither the parent nor the child stays registered after finishing.
        EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 0u);
        Restart();
    }
}

TEST_F(RoutineTest, WaitingOnAStartedRoutineResumesTheFrameItEnds) {
    Coroutine worker;
    // A lambda coroutine reads its captures through the closure object, not from its own frame.
    // The closure must therefore be a named local that outlives every step; a temporary would
    // leave the captures dangling.
    auto waiter = [&]() -> Routine {
        Mark("waiter0");
        co_yield worker;
        Mark("waiter1");
    };
    host->on_update = [&] {
        // The worker has to be assigned before the waiter starts, since the waiter reads the
        // handle in its first step. Its wait runs from 0.25 to 0.75, which is frame 3.
        worker = host->StartCoroutine(Steps({[] { return Yield(WaitForSeconds{0.5f}); }}, "worker"));
        host->StartCoroutine(waiter());
    };
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Take(), "worker0@1 waiter0@1 worker1@3 waiter1@3");
}

TEST_F(RoutineTest, WaitingOnAFinishedOrEmptyRoutineResumesNextFrame) {
    // With no waits this finishes inside StartCoroutine, so the handle is already done when
    // yielded below.
    Coroutine done = host->StartCoroutine(Steps({}, "done"));
    EXPECT_FALSE(done.IsRunning());
    auto waiter = [&](Coroutine target) -> Routine {
        Mark("w0");
        co_yield target;
        Mark("w1");
    };
    host->on_update = [&] {
        host->StartCoroutine(waiter(done));
        host->StartCoroutine(waiter(Coroutine()));
    };
    Frame();
    Frame();
    // Both targets cost one frame, unlike a nested child that ends at once, after which the parent
    // goes on in the same frame.
    EXPECT_EQ(Take(), "done0@0 w0@1 w0@1 w1@2 w1@2");
}

TEST_F(RoutineTest, AsyncOperationWaitResumesOnTheFrameAfterItCompletes) {
    auto op = std::make_shared<AsyncOperation>();
    auto r = [&]() -> Routine {
        Mark("r0");
        co_yield op;
        Mark("r1");
    };
    host->StartCoroutine(r());
    Frame();
    Frame();
    // Completing the operation doesn't step the routine on the spot, or the mark would read r1@2.
    op->Complete();  // between frames 2 and 3
    Frame();
    Frame();
    EXPECT_EQ(Take(), "r0@0 r1@3");
}

// Has no end of its own and marks every step, so a missing mark shows that something stopped it.
Routine Forever(std::string name) {
    for (;;) {
        Mark(name);
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, StopFromInsideItsOwnStep) {
    // The routine's frame must outlive the step that stops it (ASan checks the use after).
    struct Case {
        const char* name;
        std::function<void(Host*, Coroutine&)> stop;
    };
    const Case cases[] = {
        {"StopCoroutine", [](Host* h, Coroutine& self) { h->StopCoroutine(self); }},
        {"StopAllCoroutines", [](Host* h, Coroutine&) { h->StopAllCoroutines(); }},
        {"deactivate", [](Host* h, Coroutine&) { h->gameObject()->SetActive(false); }},
        {"destroy component", [](Host* h, Coroutine&) { Object::DestroyImmediate(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coroutine self;
        auto r = [&]() -> Routine {
            // Its text is read after the stop. If the routine's frame were freed too early, that
            // read would touch released memory.
            std::string local = "a string long enough to live on the heap, not in the object";
            // The first step runs inside StartCoroutine, before `self` is assigned; this wait puts
            // the stop into a later step, when the handle is valid.
            co_yield nullptr;
            Mark("before");
            c.stop(host, self);
            // Stopping doesn't cut the current step short: it runs on to its next yield. The first
            // 8 characters give "after a string".
            Mark("after " + local.substr(0, 8));
            co_yield nullptr;
            Mark("never");
        };
        self = host->StartCoroutine(r());
        host->StartCoroutine(Forever("other"));
        Frame();
        Frame();
        // The log is searched, not compared whole, because the "other" routine goes on after
        // StopCoroutine but is stopped by the cases that act on all routines or on the owner.
        const std::string log = Take();
        EXPECT_NE(log.find("before@1 after a string@1"), std::string::npos) << log;
        EXPECT_EQ(log.find("never"), std::string::npos) << log;
        EXPECT_FALSE(self.IsRunning());
        Restart();
    }
}

TEST_F(RoutineTest, StopFromInsideTheStepLogsWhatRan) {
    Coroutine self;
    auto r = [&]() -> Routine {
        Mark("a");
        co_yield nullptr;
        host->StopCoroutine(self);
        Mark("b");
        co_yield nullptr;
        Mark("never");
    };
    self = host->StartCoroutine(r());
    Frame();
    Frame();
    // The exact log shows the step that calls StopCoroutine finishing with "b", and nothing
    // following in frame 2.
    EXPECT_EQ(Take(), "a@0 b@1");
}

TEST_F(RoutineTest, OwnerDeactivationOrDestroyStopsRoutinesButDisablingDoesNot) {
    struct Case {
        const char* name;
        std::function<void(Host*)> act;
        bool keeps_running;
    };
    const Case cases[] = {
        {"disable", [](Host* h) { h->SetEnabled(false); }, true},
        {"deactivate", [](Host* h) { h->gameObject()->SetActive(false); }, false},
        {"deactivate parent",
         [](Host* h) {
             // The host's own active flag stays set here; it becomes inactive through its parent
             // alone, and that must stop routines as well.
             GameObject* p = GameObject::Create("p");
             h->transform()->SetParent(p->transform());
             p->SetActive(false);
         },
         false},
        {"destroy object", [](Host* h) { Object::Destroy(h->gameObject()); }, false},
        {"destroy component", [](Host* h) { Object::Destroy(h); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coroutine r = host->StartCoroutine(Forever("r"));
        Frame();
        c.act(host);
        Frame();  // a destroy lands at the end of this frame
        // Discards frames 0 to 2, so only frame 3 decides whether the routine is still alive.
        Take();
        Frame();
        EXPECT_EQ(Take(), c.keeps_running ? "r@3" : "");
        EXPECT_EQ(r.IsRunning(), c.keeps_running);
        Restart();
    }
}

TEST_F(RoutineTest, ReactivationDoesNotResumeStoppedRoutines) {
    host->StartCoroutine(Forever("r"));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frame();
    // The one mark comes from the first step, before deactivation. Setting the object active again
    // leaves the scheduler empty.
    EXPECT_EQ(Take(), "r@0");
    EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    host->gameObject()->SetActive(false);
    Coroutine c = host->StartCoroutine(Forever("r"));
    // A refused start gives an empty handle and an error in the log, and not even the first step
    // runs.
    EXPECT_FALSE(c);
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, RoutineStartedWhileTheOwnerIsTornDownNeverRuns) {
    // Started from OnDisable or OnDestroy of a dying behaviour: it must not outlive its owner.
    struct Case {
        const char* name;
        bool from_destroy;
    };
    for (const Case& c : {Case{"OnDisable", false}, Case{"OnDestroy", true}}) {
        SCOPED_TRACE(c.name);
        Host* h = host;
        auto start = [h] { h->StartCoroutine(Forever("late")); };
        (c.from_destroy ? host->on_destroy : host->on_disable) = start;
        Object::Destroy(host->gameObject());
        // The destroy takes effect in this frame and calls the hook, which tries to start the
        // routine; the next frame would step it if it had been kept.
        Frame();
        Frame();
        EXPECT_EQ(Take(), "");
        EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 0u);
        Restart();
    }
}

TEST_F(RoutineTest, StoppingAParentStopsTheNestedChild) {
    Coroutine parent = host->StartCoroutine(Parent(10));
    Frame();
    host->StopCoroutine(parent);
    Frame();
    Frame();
    EXPECT_EQ(Take(), "parent0@0 child0@0");
    // The log alone couldn't prove the child stopped: with 10 waits it would mark child-end no
    // sooner than frame 10. The count covers it.
    EXPECT_EQ(RoutineScheduler::Instance().ActiveCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndWakesItsWaiter) {
    auto thrower = []() -> Routine {
        // Yielding first makes the throw happen in a step run by the scheduler during Frame(), not
        // inside StartCoroutine.
        co_yield nullptr;
        throw std::runtime_error("routine failed");
    };
    auto parent = [&]() -> Routine {
        co_yield thrower();
        Mark("parent resumed");
    };
    host->StartCoroutine(parent());
    Frame();
    Frame();
    // The waiter wakes in the same frame as the throw, as it would after a normal end, and the
    // exception is logged rather than leaving Frame().
    EXPECT_EQ(Take(), "parent resumed@1");
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "routine failed"));
}

TEST_F(RoutineTest, RoutinesStartedAndStoppedDuringASweep) {
    // One routine starts another and stops a third in the same pass; nothing is stepped twice.
    Coroutine third;
    auto first = [&]() -> Routine {
        co_yield nullptr;
        Mark("first");
        host->StartCoroutine(Forever("new"));
        host->StopCoroutine(third);
        co_yield nullptr;
    };
    host->StartCoroutine(first());
    host->StartCoroutine(Forever("second"));
    third = host->StartCoroutine(Forever("third"));
    // Drops the marks made at frame 0 by starting "second" and "third".
    Take();
    Frame();
    Frame();
    // "new" runs its first step at its start and isn't stepped again in frame 1; from frame 2 it
    // comes after "second". "third" is stopped before its turn, so it has no mark.
    EXPECT_EQ(Take(), "first@1 new@1 second@1 second@2 new@2");
}

TEST_F(RoutineTest, EnumeratorWithoutCoroutine) {
    // Any Enumerator can be started; a hand-written one steps like a routine.
    class Counter : public Enumerator {
    public:
        bool MoveNext() override {
            Mark("count" + std::to_string(n_));
            // Returning false ends the routine: n_ becomes 1, 2, then 3, so the third call marks
            // count2 and is the last.
            return ++n_ < 3;
        }
        // Returns a reference, so the yield must live in the enumerator. A default one waits for
        // the next frame.
        Yield& Current() override { return current_; }

    private:
        int n_ = 0;
        Yield current_;
    };
    host->StartCoroutine(std::make_unique<Counter>());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Take(), "count0@0 count1@1 count2@2");
}

}  // namespace
}  // namespace engine
