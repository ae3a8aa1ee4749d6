// Sections: the runner on its own | routines of machine states under the engine's scheduler
#include "framework/state_machine/sub_routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/loop/time.h"
#include "framework/testing/machine.h"

namespace {

using namespace machine_test;
using BehaviourMachines::SubRoutine;
using ::testing::ElementsAre;

std::string Frame() {
    return std::to_string(engine::Time::frameCount());
}

// As a local of a coroutine, it records the moment that coroutine's frame is destroyed.
struct Probe {
    char label;
    ~Probe() { Record(label, "drop"); }
};

// Makes depth + 1 routines, of which only the innermost gives up a frame. One step therefore runs
// all the way down and the next all the way back up.
engine::Routine Nest(int depth, char label) {
    Record(label, "in" + std::to_string(depth));
    if (depth > 0) co_yield Nest(depth - 1, label);
    if (depth == 0) co_yield nullptr;
    Record(label, "out" + std::to_string(depth));
}

// ---- the runner on its own ----

TEST(SubRoutineAlone, IdlesWithNothingArmedAndNeverEnds) {
    SubRoutine runner(10);
    EXPECT_TRUE(runner.MoveNext());
    EXPECT_EQ(runner.Current().kind(), engine::Yield::Kind::NextFrame);
    EXPECT_TRUE(runner.IsIdle());
}

TEST(SubRoutineAlone, ResetIsNotImplemented) {
    SubRoutine runner(10);
    EXPECT_THROW(runner.Reset(), engine::NotImplementedException);
}

TEST(SubRoutineAlone, NestedRoutinesRunInlineAndParentsResumeInTheSameStep) {
    Hooks().clear();
    SubRoutine runner(10);
    runner.Run(Nest(2, 'N'));
    runner.MoveNext();
    EXPECT_THAT(Hooks(), ElementsAre("N.in2", "N.in1", "N.in0"));
    EXPECT_EQ(runner.Depth(), 3u);
    Hooks().clear();
    runner.MoveNext();
    EXPECT_THAT(Hooks(), ElementsAre("N.out0", "N.out1", "N.out2"));
    EXPECT_TRUE(runner.IsIdle());
}

TEST(SubRoutineAlone, NestingDeeperThanItsCapacity) {
    Hooks().clear();
    SubRoutine runner(10);
    runner.Run(Nest(24, 'D'));
    runner.MoveNext();
    // Depths 24 to 0 make 25 routines. The capacity of 10 only reserves space and sets no limit.
    EXPECT_EQ(runner.Depth(), 25u);
    EXPECT_EQ(Hooks().back(), "D.in0");
    runner.MoveNext();
    EXPECT_EQ(Hooks().back(), "D.out24");
    EXPECT_TRUE(runner.IsIdle());
}

TEST(SubRoutineAlone, WaitValueIsTheTopRoutines) {
    SubRoutine runner(10);
    // The lambda captures nothing, so its routine may outlive the temporary closure; captures
    // would dangle by the first step.
    runner.Run([]() -> engine::Routine { co_yield engine::WaitForSeconds{2.5f}; }());
    runner.MoveNext();
    EXPECT_EQ(runner.Current().kind(), engine::Yield::Kind::Seconds);
    EXPECT_FLOAT_EQ(runner.Current().seconds(), 2.5f);
}

// Lets a free coroutine reach the runner that is stepping it. Tests set it before the step and
// null it afterwards, since the runner is a local of the test.
SubRoutine* g_runner = nullptr;

// Clearing its own runner is what a routine does when it leaves its state; its frame must survive
// until the step is over.
engine::Routine ClearsItsOwnRunner() {
    Probe probe{'C'};
    // Moves this very coroutine from the stack to the graveyard. The runner is stepping, so the
    // frame is not freed yet and the next lines can still run.
    g_runner->Clear();
    Record('C', "after clear");
    // The runner finds its stack empty after this yield and returns without reading the value.
    // Nothing resumes the routine, so the record below is not reached.
    co_yield engine::WaitForSeconds{5};
    Record('C', "never");
}

TEST(SubRoutineAlone, ClearDuringItsOwnStepDefersTheDestruction) {
    Hooks().clear();
    SubRoutine runner(10);
    g_runner = &runner;
    runner.Run(ClearsItsOwnRunner());
    EXPECT_TRUE(runner.MoveNext());
    // The drop comes after the last record but before MoveNext returns: the end of the step
    // flushes the graveyard.
    EXPECT_THAT(Hooks(), ElementsAre("C.after clear", "C.drop"));
    // What it yielded after its runner was cleared is ignored.
    EXPECT_EQ(runner.Current().kind(), engine::Yield::Kind::NextFrame);
    EXPECT_TRUE(runner.IsIdle());
    g_runner = nullptr;
}

engine::Routine ArmsAnotherAndYields() {
    // Must come before Run, because Clear also drops an armed routine; the other way round nothing
    // would be armed at the yield and nothing would throw.
    g_runner->Clear();
    g_runner->Run(Nest(0, 'X'));
    co_yield nullptr;
}

TEST(SubRoutineAlone, YieldingAfterArmingItsOwnRunnerThrows) {
    SubRoutine runner(10);
    g_runner = &runner;
    runner.Run(ArmsAnotherAndYields());
    // Caught by hand so that the message can be checked as well as the type.
    try {
        runner.MoveNext();
        ADD_FAILURE() << "no error";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Activating EnumeratorBehaviour from Enumerator without breaking.");
    }
    g_runner = nullptr;
}

// ---- routines of machine states under the engine's scheduler ----

// Runs an action once in its next Update: code that activates states during the per-frame updates.
class Driver : public engine::Behaviour {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override { RunOnce(onUpdate); }
    void LateUpdate() override { RunOnce(onLateUpdate); }

private:
    static void RunOnce(std::function<void()>& f) {
        if (!f) return;
        // The slot is emptied before the call, so an action may store a new one for the next frame
        // without it being wiped afterwards. The explicit null is needed because a moved-from
        // std::function has an unspecified value.
        auto run = std::move(f);
        f = nullptr;
        run();
    }
};

// Records each step with its frame number.
template <char L>
struct Steps : Recorded<TestMachine::EnumeratorBehaviour, L> {
    engine::Routine Enumerator() override {
        Record(L, "begin@" + Frame());
        co_yield nullptr;
        Record(L, "next@" + Frame());
        // Six frames at 60 a second: when the wait starts in frame 2, the next record is made in
        // frame 8.
        co_yield engine::WaitForSeconds{0.1f};
        Record(L, "waited@" + Frame());
    }
};

// Activates `Next` in place of itself, then ends or, when `yieldAfter`, yields.
template <char L, class Next>
struct HandsOver : Recorded<TestMachine::EnumeratorBehaviour, L> {
    bool yieldAfter = false;
    engine::Routine Enumerator() override {
        Record(L, "run@" + Frame());
        // Leaves this state while its routine is running. The runner keeps the cleared routine
        // alive until the step ends, so the lines below may still use the state. The base depends
        // on L, hence this-> and the template keyword.
        this->machine->template ActivateBehaviour<Next>();
        if (yieldAfter) co_yield engine::WaitForSeconds{100};
        Record(L, "end");
    }
};

// Waits 2 seconds, recording when it started waiting.
struct WaitsTwoSeconds : Recorded<TestMachine::EnumeratorBehaviour, 'W'> {
    inline static double waitStart = -1;
    engine::Routine Enumerator() override {
        waitStart = engine::Time::timeAsDouble();
        co_yield engine::WaitForSeconds{2};
        Record('W', "done");
    }
};

// Records the engine time of its first step.
struct Clocked : Recorded<TestMachine::EnumeratorBehaviour, 'K'> {
    // Static, so it outlives the test's engine; a test must set it back to -1 before relying on it
    // as "not started".
    inline static double begin = -1;
    engine::Routine Enumerator() override {
        begin = engine::Time::timeAsDouble();
        Record('K', "begin@" + Frame());
        for (;;) co_yield nullptr;
    }
};

// Three levels of nested routines, the innermost waiting one frame.
struct Nests : Recorded<TestMachine::EnumeratorBehaviour, 'N'> {
    int depth = 2;
    // Not a coroutine itself: it hands back Nest's routine, so no extra level lands on the stack.
    engine::Routine Enumerator() override { return Nest(depth, 'N'); }
};

using A = Plain<'A'>;
using E = Looping<'E'>;
using S1 = Steps<'1'>;
using S2 = Steps<'2'>;

class RunnerTest : public MachineFixture {
protected:
    RunnerTest() { driver = object->AddComponent<Driver>(); }
    Driver* driver = nullptr;
};

TEST_F(RunnerTest, ArmedBetweenFramesFirstStepsInTheNextFramesRoutinePhase) {
    machine->ActivateBehaviour<S1>();
    EXPECT_THAT(Hooks(), ElementsAre("1.OnEnter"));
    world.Step(1);
    world.Step(1);
    // Twelve frames, enough to cover the six-frame wait that began in frame 2.
    world.StepSeconds(0.2f);
    EXPECT_THAT(Hooks(), ElementsAre("1.OnEnter", "1.begin@1", "1.next@2", "1.waited@8"));
}

TEST_F(RunnerTest, ArmedDuringUpdatesStepsTheSameFrameArmedLaterTheNextFrame) {
    world.Step(3);
    driver->onUpdate = [this] { machine->ActivateBehaviour<S1>(); };
    // Frame 4. Update comes before the routine phase, so the routine takes its first step in this
    // same frame.
    world.Step(1);
    machine->ActivateBehaviour<A>();  // the runner idles from now on
    driver->onLateUpdate = [this] { machine->ActivateBehaviour<S2>(); };
    // Frames 5 and 6. LateUpdate of frame 5 comes after that frame's routine phase, so the second
    // routine begins in frame 6.
    world.Step(2);
    EXPECT_THAT(Hooks(), ElementsAre("1.OnEnter", "1.begin@4", "1.OnLeave", "A.OnEnter", "A.OnLeave",
                                     "2.OnEnter", "2.begin@6"));
}

TEST_F(RunnerTest, HandOverToAnotherEnumeratorStateStartsItInTheSameStep) {
    using H = HandsOver<'H', S1>;
    machine->ActivateBehaviour<H>();
    world.Step(1);
    // H.end precedes 1.begin because the old routine first runs to its end; only then does the
    // runner's loop take the armed one from next_, within the same MoveNext.
    EXPECT_THAT(Hooks(), ElementsAre("H.OnEnter", "H.run@1", "H.OnLeave", "1.OnEnter", "H.end", "1.begin@1"));
}

TEST_F(RunnerTest, YieldingAfterAHandOverIsAnErrorThatReachesTheScheduler) {
    using H = HandsOver<'H', S1>;
    State<H>()->yieldAfter = true;
    machine->ActivateBehaviour<H>();
    world.Step(1);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Exception,
                                     "Activating EnumeratorBehaviour from Enumerator without breaking."));
    // Neither H.end nor 1.begin appears: the exception leaves the runner's step before the armed
    // routine is taken up.
    EXPECT_THAT(Hooks(), ElementsAre("H.OnEnter", "H.run@1", "H.OnLeave", "1.OnEnter"));
}

TEST_F(RunnerTest, PlainStateInPlaceLeavesTheRunnerIdleWhateverTheRoutineYields) {
    using P = HandsOver<'P', A>;
    State<P>()->yieldAfter = true;  // a 100-second wait that must be ignored
    machine->ActivateBehaviour<P>();
    world.Step(1);
    // The runner reported "next frame" instead of the 100 seconds, since its stack was empty, so
    // this routine can begin in frame 2.
    machine->ActivateBehaviour<S1>();
    world.Step(1);
    EXPECT_THAT(Hooks(), ElementsAre("P.OnEnter", "P.run@1", "P.OnLeave", "A.OnEnter", "A.OnLeave",
                                     "1.OnEnter", "1.begin@2"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Exception), 0);
}

struct Restarts : Recorded<TestMachine::EnumeratorBehaviour, 'R'> {
    // Kept in the state object, which is reused on every activation, so the count carries over
    // from one run to the next.
    int runs = 0;
    engine::Routine Enumerator() override {
        Record('R', "run" + std::to_string(runs) + "@" + Frame());
        if (++runs < 3) machine->ActivateBehaviour<Restarts>();
        // Makes the function a coroutine, as it has no other co_ keyword. Its body then runs when
        // stepped, not when it is created.
        co_return;
    }
};

TEST_F(RunnerTest, RestartFromItsOwnRoutineRunsTheFreshRoutineInTheSameStep) {
    machine->ActivateBehaviour<Restarts>();
    world.Step(2);
    EXPECT_THAT(Hooks(), ElementsAre("R.OnEnter", "R.run0@1", "R.OnLeave", "R.OnEnter", "R.run1@1",
                                     "R.OnLeave", "R.OnEnter", "R.run2@1"));
}

TEST_F(RunnerTest, ClearedOnATwoSecondWaitTheNextRoutineStartsWhenTheWaitEnds) {
    const float dt = 1.0f / 60.0f;
    Clocked::begin = -1;
    machine->ActivateBehaviour<WaitsTwoSeconds>();
    world.Step(1);
    ASSERT_GE(WaitsTwoSeconds::waitStart, 0.0);
    world.StepSeconds(0.5f);
    machine->ActivateBehaviour<Clocked>();  // handed the same runner, still held on the wait
    // The scheduler already took the two-second wait from the runner. Clearing the runner does not
    // shorten it, so the new routine stays armed but unstepped.
    world.Step(1);
    EXPECT_LT(Clocked::begin, 0.0);
    ASSERT_TRUE(world.StepUntil([] { return Clocked::begin >= 0.0; }, 3.0f));
    EXPECT_GE(Clocked::begin - WaitsTwoSeconds::waitStart, 2.0);
    // The wait can overrun by up to one frame, as it is only noticed on a frame boundary; the
    // small extra absorbs rounding.
    EXPECT_LT(Clocked::begin - WaitsTwoSeconds::waitStart, 2.0 + dt + 1e-6);
    EXPECT_THAT(Hooks(), ::testing::Not(::testing::Contains("W.done")));
}

TEST_F(RunnerTest, EnteredAndLeftBeforeItsFirstStepNeverRuns) {
    machine->ActivateBehaviour<E>();
    machine->ActivateBehaviour<A>();
    world.Step(5);
    // The routine is created on activation, even before OnEnter, but its body never starts. There
    // is no E.drop either, because the probe is a local that was never constructed.
    EXPECT_THAT(Hooks(), ElementsAre("E.Enumerator", "E.OnEnter", "E.OnLeave", "A.OnEnter"));
}

TEST_F(RunnerTest, NestedFirstStepsRunInOneFrameAndParentsResumeInTheSameStep) {
    machine->ActivateBehaviour<Nests>();
    world.Step(1);
    EXPECT_THAT(Hooks(), ElementsAre("N.OnEnter", "N.in2", "N.in1", "N.in0"));
    Hooks().clear();
    world.Step(1);
    EXPECT_THAT(Hooks(), ElementsAre("N.out0", "N.out1", "N.out2"));
}

TEST_F(RunnerTest, NestingDeeperThanTenLevels) {
    State<Nests>()->depth = 14;
    machine->ActivateBehaviour<Nests>();
    world.Step(1);
    // OnEnter plus one "in" record for each depth from 14 to 0. The next step gives only the 15
    // "out" records.
    EXPECT_EQ(Hooks().size(), 16u);
    EXPECT_EQ(Hooks().back(), "N.in0");
    Hooks().clear();
    world.Step(1);
    EXPECT_EQ(Hooks().size(), 15u);
    EXPECT_EQ(Hooks().back(), "N.out14");
}

TEST_F(RunnerTest, SecondBusyRunnerIsCreatedAndStartsTheNextFrame) {
    machine->ActivateBehaviour<S1>();
    world.Step(1);
    // Passing true puts S2 on top and sends S1 to the background, where it keeps its runner, so S2
    // needs another. A new runner takes its first step while being created, before anything is
    // armed on it, and so idles until frame 3.
    driver->onUpdate = [this] { machine->ActivateBehaviour<S2>(true); };
    world.Step(2);
    EXPECT_THAT(Hooks(), ElementsAre("1.OnEnter", "1.begin@1", "1.OnEnterBackground", "2.OnEnter", "1.next@2",
                                     "2.begin@3"));
}

struct Throws : TestMachine::EnumeratorBehaviour {
    engine::Routine Enumerator() override {
        throw std::runtime_error("routine failed");
        // Never reached, but it makes this a coroutine, so the exception is thrown at the first
        // step under the scheduler and not out of ActivateBehaviour.
        co_return;
    }
};

TEST_F(RunnerTest, RoutineExceptionsReachTheScheduler) {
    machine->ActivateBehaviour<Throws>();
    world.Step(1);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Exception, "routine failed"));
}

}  // namespace
