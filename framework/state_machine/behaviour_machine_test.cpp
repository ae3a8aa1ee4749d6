// Sections: activation and layer scenarios (hook sequences) | ticks | queries | texts and lifecycle
#include "framework/state_machine/behaviour_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "framework/state_machine/machine_directory.h"
#include "framework/testing/machine.h"

namespace {

using namespace machine_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using A = Plain<'A'>;
using B = Ticked<'B'>;
using E = Looping<'E'>;
using T = Plain<'T'>;
using X = Plain<'X'>;
using Y = Plain<'Y'>;
using Z = Plain<'Z'>;

// Expected texts are built with the same TypeName call the machine uses, so they hold however a
// type name is spelled.
template <class S>
std::string Name() {
    return engine::TypeName<S>();
}

// ---- activation and layer scenarios ----

struct Scenario {
    // Becomes part of the GoogleTest test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    std::function<void(TestMachine&)> setup;   // hooks of the setup are not checked
    std::function<void(TestMachine&)> action;  // its hooks are
    std::vector<std::string> hooks;
    std::string error;   // expected invalid-operation text, empty for none
    std::string layers;  // ToString's layer lines afterwards
    // Frames stepped between setup and action. A routine is created on activation but first
    // stepped later by its runner, so a scenario that expects "E.drop" needs a frame here for the
    // routine to begin.
    int framesBefore = 0;
    int framesAfter = 0;
};

class ActivationScenarios : public MachineFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ActivationScenarios, HooksErrorAndStack) {
    const Scenario& s = GetParam();
    // A scenario may pass nullptr for its setup, and calling an empty std::function would throw.
    if (s.setup) s.setup(*machine);
    world.Step(s.framesBefore);
    // Cleared after the frames as well as the setup, so an "E.begin" from those frames is not
    // counted as the action's.
    Hooks().clear();
    std::string error;
    // Only InvalidOperationException is turned into text to compare. Any other exception escapes
    // and fails the test. The hooks and the stack are checked after an error too, because a
    // refused activation may already have run hooks.
    try {
        s.action(*machine);
    } catch (const engine::InvalidOperationException& e) {
        error = e.what();
    }
    world.Step(s.framesAfter);
    EXPECT_THAT(Hooks(), ElementsAreArray(s.hooks));
    EXPECT_EQ(error, s.error);
    EXPECT_EQ(Layers(), s.layers);
}

// Rows that leave out the two frame counts step no frames, so they see only the hooks called
// directly by the action.
const std::vector<Scenario> kScenarios = {
    {"ActivateOnEmptyStack",
     nullptr,
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     {"A.OnEnter"},
     "",
     "0: " + Name<A>()},
    {"Replace",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) { m.ActivateBehaviour<B>(); },
     {"A.OnLeave", "B.OnEnter"},
     "",
     "0: " + Name<B>()},
    {"RestartPlainTop",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     {"A.OnLeave", "A.OnEnter"},
     "",
     "0: " + Name<A>()},
    // The running routine is dropped (its locals destroyed) before OnLeave, and a fresh one starts.
    {"RestartEnumeratorTopWithFreshRoutine",
     [](TestMachine& m) { m.ActivateBehaviour<E>(); },
     [](TestMachine& m) { m.ActivateBehaviour<E>(); },
     {"E.drop", "E.OnLeave", "E.Enumerator", "E.OnEnter", "E.begin"},
     "",
     "0: " + Name<E>(),
     1,
     1},
    {"ReplaceEnumeratorReleasesRunnerBeforeLeave",
     [](TestMachine& m) { m.ActivateBehaviour<E>(); },
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     {"E.drop", "E.OnLeave", "A.OnEnter"},
     "",
     "0: " + Name<A>(),
     1,
     1},
    {"AddLayerPush",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) { m.ActivateBehaviour<B>(true); },
     {"A.OnEnterBackground", "B.OnEnter"},
     "",
     "0: " + Name<A>() + "\n1: " + Name<B>()},
    {"AddLayerOfTheTop",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) { m.ActivateBehaviour<A>(true); },
     {"A.OnEnterBackground"},
     "Can not activate " + Name<A>() + " on new layer. Already running in background.",
     "0: " + Name<A>()},
    {"AddLayerOfAStateBelow",
     [](TestMachine& m) {
         // The top is sent to the background before the machine finds that A is already on the
         // stack. B has therefore received its hook when the exception is thrown, though no layer
         // has changed.
         m.ActivateBehaviour<A>();
         m.ActivateBehaviour<B>(true);
     },
     [](TestMachine& m) { m.ActivateBehaviour<A>(true); },
     {"B.OnEnterBackground"},
     "Can not activate " + Name<A>() + " on new layer. Already running in background.",
     "0: " + Name<A>() + "\n1: " + Name<B>()},
    {"ReturnToLowerState",
     [](TestMachine& m) {
         // Activating T first pops Z as an ordinary replacement, which tells Y nothing.
         // RemoveLayer then takes Y and X in turn, telling each state it uncovers. That is why X
         // and T get OnLeaveBackground and Y does not. T is not entered again.
         m.ActivateBehaviour<T>();
         m.ActivateBehaviour<X>(true);
         m.ActivateBehaviour<Y>(true);
         m.ActivateBehaviour<Z>(true);
     },
     [](TestMachine& m) { m.ActivateBehaviour<T>(); },
     {"Z.OnLeave", "Y.OnLeave", "X.OnLeaveBackground", "X.OnLeave", "T.OnLeaveBackground"},
     "",
     "0: " + Name<T>()},
    {"ReturnToTheStateRightBelow",
     [](TestMachine& m) {
         // Popping Y is enough to put X on top, so the machine only calls X.OnLeaveBackground and
         // removes nothing more.
         m.ActivateBehaviour<X>();
         m.ActivateBehaviour<Y>(true);
     },
     [](TestMachine& m) { m.ActivateBehaviour<X>(); },
     {"Y.OnLeave", "X.OnLeaveBackground"},
     "",
     "0: " + Name<X>()},
    {"Clear",
     [](TestMachine& m) {
         // Clear removes every layer through RemoveLayer, so Y and X each come to the foreground
         // briefly before they leave. Compare Y in ReturnToLowerState, which leaves without that
         // hook.
         m.ActivateBehaviour<X>();
         m.ActivateBehaviour<Y>(true);
         m.ActivateBehaviour<Z>(true);
     },
     [](TestMachine& m) { m.Clear(); },
     {"Z.OnLeave", "Y.OnLeaveBackground", "Y.OnLeave", "X.OnLeaveBackground", "X.OnLeave"},
     "",
     ""},
    {"RemoveLayerOnEmpty", nullptr, [](TestMachine& m) { m.RemoveLayer(); }, {}, "No layer to exit.", ""},
    {"RemoveLayersOfNoneOrLess",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) {
         // The count is only a loop bound, so 0 and -3 both run the loop zero times and throw
         // nothing.
         m.RemoveLayers(0);
         m.RemoveLayers(-3);
     },
     {},
     "",
     "0: " + Name<A>()},
    {"AddLayerOnEmptyStack", nullptr, [](TestMachine& m) { m.AddLayer(); }, {}, "", "0: Empty Layer"},
    {"AddLayerBackgroundsTheTop",
     [](TestMachine& m) { m.ActivateBehaviour<A>(); },
     [](TestMachine& m) { m.AddLayer(); },
     {"A.OnEnterBackground"},
     "",
     "0: " + Name<A>() + "\n1: Empty Layer"},
    {"EmptyTopLayerIsFilled",
     [](TestMachine& m) {
         // Replacing an empty top layer has no state to leave. A hears nothing, since it is still
         // covered once B takes the layer.
         m.ActivateBehaviour<A>();
         m.AddLayer();
     },
     [](TestMachine& m) { m.ActivateBehaviour<B>(); },
     {"B.OnEnter"},
     "",
     "0: " + Name<A>() + "\n1: " + Name<B>()},
    {"RemoveLayerUncoversTheStateBelow",
     [](TestMachine& m) {
         // The removed state leaves first, and only then is the state below told that it is
         // uncovered.
         m.ActivateBehaviour<A>();
         m.ActivateBehaviour<B>(true);
     },
     [](TestMachine& m) { m.RemoveLayer(); },
     {"B.OnLeave", "A.OnLeaveBackground"},
     "",
     "0: " + Name<A>()},
};

INSTANTIATE_TEST_SUITE_P(Machine, ActivationScenarios, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// Every hook of a state entered sees its context and machine already set.
TEST_F(MachineFixture, ContextAndMachineAreSetBeforeOnEnter) {
    auto* a = State<A>();
    bool seen = false;
    // The hook is set before the first activation. This works because the machine keeps one
    // instance per type, so the object changed here is the one it enters.
    a->onEnter = [&] { seen = a->context == &machine->context && a->machine == machine; };
    machine->ActivateBehaviour<A>();
    EXPECT_TRUE(seen);
}

// ---- ticks ----

TEST_F(MachineFixture, TicksReachOnlyPerFrameStatesInFrameOrder) {
    machine->ActivateBehaviour<A>();
    machine->ActivateBehaviour<B>(true);
    machine->ActivateBehaviour<E>(true);
    // Lets E's routine begin now, so that its "E.begin" is cleared below and does not land in the
    // checked frame.
    world.Step(1);
    Hooks().clear();
    // One fixed step per frame at this frame time.
    world.Step(1, engine::Time::fixedDeltaTime());
    // Of the three layers only B derives from UpdateBehaviour. A layer holding any other state has
    // no update pointer and is skipped in all three walks.
    EXPECT_THAT(Hooks(), ElementsAre("B.OnFixedUpdate", "B.OnUpdate", "B.OnLateUpdate"));
}

TEST_F(MachineFixture, StatePushedDuringTheWalkIsTickedInTheSameWalk) {
    using P = Ticked<'P'>;
    using Q = Ticked<'Q'>;
    machine->ActivateBehaviour<P>();
    State<P>()->onUpdate = [this] {
        State<P>()->onUpdate = nullptr;
        machine->ActivateBehaviour<Q>(true);
    };
    Hooks().clear();
    // Calling Update directly gives exactly one walk. The loop reads the layer count again on each
    // turn: P at index 0 pushes Q, the count becomes 2, and index 1 is ticked as well.
    machine->Update();
    EXPECT_THAT(Hooks(), ElementsAre("P.OnUpdate", "P.OnEnterBackground", "Q.OnEnter", "Q.OnUpdate"));
}

TEST_F(MachineFixture, ReplacementOfTheTickedStateIsTickedFromTheNextWalk) {
    using R = Ticked<'R'>;
    using S = Ticked<'S'>;
    machine->ActivateBehaviour<R>();
    // S takes index 0, which the walk has already passed, so the loop ends at index 1 with a count
    // of 1. S gets its first update in the second walk.
    State<R>()->onUpdate = [this] { machine->ActivateBehaviour<S>(); };
    Hooks().clear();
    machine->Update();
    EXPECT_THAT(Hooks(), ElementsAre("R.OnUpdate", "R.OnLeave", "S.OnEnter"));
    Hooks().clear();
    machine->Update();
    EXPECT_THAT(Hooks(), ElementsAre("S.OnUpdate"));
}

TEST_F(MachineFixture, RemovingLayersEndsTheWalk) {
    using U = Ticked<'U'>;
    using V = Ticked<'V'>;
    using W = Ticked<'W'>;
    machine->ActivateBehaviour<U>();
    machine->ActivateBehaviour<V>(true);
    machine->ActivateBehaviour<W>(true);
    // V sits at index 1 and removes W and itself. One layer is left when the loop reaches index 2,
    // so the walk stops and W is never updated.
    State<V>()->onUpdate = [this] { machine->RemoveLayers(2); };
    Hooks().clear();
    machine->Update();
    EXPECT_THAT(Hooks(), ElementsAre("U.OnUpdate", "V.OnUpdate", "W.OnLeave", "V.OnLeaveBackground",
                                     "V.OnLeave", "U.OnLeaveBackground"));
}

// ---- queries ----

struct Counted : TestMachine::Behaviour {
    // Counts constructions, to show which queries create an instance. It is static, so the test
    // that uses it sets it to 0 first.
    inline static int constructed = 0;
    Counted() { ++constructed; }
};
// Instances are keyed by exact type, so this state has its own instance, separate from that of A.
struct DerivedFromA : A {};

TEST_F(MachineFixture, CurrentBehaviourIsNoneWithoutLayersAndOnAnEmptyTop) {
    EXPECT_EQ(machine->GetCurrentBehaviour(), nullptr);
    machine->ActivateBehaviour<A>();
    EXPECT_EQ(machine->GetCurrentBehaviour(), State<A>());
    machine->AddLayer();
    // Null does not mean an empty stack: A is still on the layer below.
    EXPECT_EQ(machine->GetCurrentBehaviour(), nullptr);
}

TEST_F(MachineFixture, ForegroundBackgroundAndActive) {
    machine->ActivateBehaviour<X>();
    machine->ActivateBehaviour<Y>(true);
    EXPECT_TRUE(machine->IsInForeground<Y>());
    EXPECT_FALSE(machine->IsInBackground<Y>());  // the top
    EXPECT_TRUE(machine->IsInBackground<X>());   // below the top
    EXPECT_FALSE(machine->IsInBackground<Z>());  // not on the stack
    EXPECT_TRUE(machine->IsActive<X>());
    EXPECT_TRUE(machine->IsActive<Y>());
    EXPECT_FALSE(machine->IsActive<Z>());
}

TEST_F(MachineFixture, ForegroundCountsSubclassesAndCreatesNothing) {
    machine->ActivateBehaviour<DerivedFromA>();
    // IsInForeground uses dynamic_cast and so accepts base classes. IsActive compares against the
    // one instance of the exact type, which is why the answers for A differ.
    EXPECT_TRUE(machine->IsInForeground<A>());
    EXPECT_TRUE(machine->IsInForeground<TestMachine::Behaviour>());
    EXPECT_FALSE(machine->IsInForeground<B>());
    // A is not the instance on the stack: only its subclass is.
    EXPECT_FALSE(machine->IsActive<A>());

    Counted::constructed = 0;
    EXPECT_FALSE(machine->IsInForeground<Counted>());
    EXPECT_EQ(Counted::constructed, 0);
    EXPECT_FALSE(machine->IsActive<Counted>());
    // IsActive needs an instance to compare with and creates it, even though the answer is false.
    // The later query and the activation reuse it, so the count stays at 1.
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_FALSE(machine->IsInBackground<Counted>());
    machine->ActivateBehaviour<Counted>();
    EXPECT_EQ(Counted::constructed, 1);
}

struct Visits : TestMachine::Behaviour {
    int entries = 0;
    void OnEnter() override { ++entries; }
};

TEST_F(MachineFixture, OneInstancePerTypeKeepsItsFields) {
    machine->ActivateBehaviour<Visits>();
    machine->ActivateBehaviour<A>();
    machine->ActivateBehaviour<Visits>();
    // Leaving a state does not destroy it, so its fields carry over to the next entry. A state
    // that needs fresh values must set them in OnEnter.
    EXPECT_EQ(State<Visits>()->entries, 2);
    EXPECT_EQ(State<Visits>(), machine->GetCurrentBehaviour());
}

// ---- texts and lifecycle ----

TEST_F(MachineFixture, ToStringNamesObjectMachineAndLayers) {
    EXPECT_EQ(machine->ToString(), "Machine (" + Name<TestMachine>() + ")");
    machine->ActivateBehaviour<A>();
    machine->AddLayer();
    machine->ActivateBehaviour<B>(true);
    EXPECT_EQ(machine->ToString(),
              "Machine (" + Name<TestMachine>() + ")\n0: " + Name<A>() + "\n1: Empty Layer\n2: " + Name<B>());
    // The one check that pins the spelling itself: namespace included, and the character argument
    // written as its code, 65 for 'A'.
    EXPECT_NE(Name<A>().find("machine_test::Plain<(char)65>"), std::string::npos) << Name<A>();
}

TEST_F(MachineFixture, ToStringOfOneEmptyLayerHasTwoLines) {
    machine->AddLayer();
    // The newline after the last layer line is trimmed, so the text ends with the layer.
    EXPECT_EQ(machine->ToString(), "Machine (" + Name<TestMachine>() + ")\n0: Empty Layer");
}

TEST_F(MachineFixture, LogsActivationsWhenAsked) {
    machine->ActivateBehaviour<A>();
    // The flag is off by default, so the activation above must leave no trace in the log.
    EXPECT_FALSE(world.log().Contains(" > "));
    machine->logActivations = true;
    machine->ActivateBehaviour<B>();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "Machine > " + Name<B>()));
}

TEST_F(MachineFixture, HookExceptionsPassThroughAndLeaveTheStackWhereItGot) {
    State<A>()->onEnter = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(machine->ActivateBehaviour<A>(), std::runtime_error);
    // The layer is pushed before OnEnter runs and is not rolled back, so A stays the current state
    // although its entry failed.
    EXPECT_EQ(machine->GetCurrentBehaviour(), State<A>());
}

// A machine that starts up in stages runs its creation step itself, later.
class LateMachine : public TestMachine {
public:
    // Keeps the base Awake from creating the runner pool, leaving the machine in the state before
    // its creation step.
    void Awake() override {}
    void InitializeNow() { Initialize(); }
};

TEST(LateInitialize, EnumeratorStatesNeedTheCreationStep) {
    engine::testing::World world;
    Hooks().clear();
    auto* late = engine::GameObject::Create("Late")->AddComponent<LateMachine>();
    late->ActivateBehaviour<A>();  // plain states need no runner
    // A has already been popped and left when the missing pool is noticed, and E is not pushed, so
    // the stack is empty afterwards. The second attempt therefore enters E on an empty stack.
    EXPECT_THROW(late->ActivateBehaviour<E>(), engine::NullReferenceException);
    late->InitializeNow();
    late->ActivateBehaviour<E>();
    // Activation only hands the routine to its runner. A frame has to pass before its body starts.
    world.Step(1);
    EXPECT_THAT(Hooks(), testing::Contains("E.begin"));
}

TEST_F(MachineFixture, DirectoryListsLiveMachinesWithTheirTopState) {
    auto find = [](const engine::Behaviour* which) {
        std::vector<std::pair<std::string, std::string>> found;
        BehaviourMachines::MachineDirectory::ForEach(
            [&](const engine::Behaviour& m, const std::string& type, const std::string& state) {
                // Compared by address, because the directory covers machines in general and the
                // test wants just this one.
                if (&m == which) found.emplace_back(type, state);
            });
        return found;
    };
    using Found = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(find(machine), (Found{{Name<TestMachine>(), ""}}));
    machine->ActivateBehaviour<DerivedFromA>();
    // The state is reported by its actual type, DerivedFromA, and not by its base A.
    EXPECT_EQ(find(machine), (Found{{Name<TestMachine>(), Name<DerivedFromA>()}}));
    engine::Object::DestroyImmediate(object);
    // The machine's destructor takes it out of the directory. The old pointer is only compared
    // here, never dereferenced.
    EXPECT_THAT(find(machine), IsEmpty());
}

}  // namespace
