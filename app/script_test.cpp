/*
 * Checks script reading apart from script running: the parse tests feed text to ParseScript and
 * compare line numbers or the full error text, while later tests run the resulting actions against
 * a GameLoop. Those actions change state that outlives a test, namely the command table, the scene
 * registry, the machine directory, the wall clock and the summary sections, so the tests set or
 * restore what they depend on. Waits are measured as differences in engine::Time::frameCount(),
 * with a step of 0.1 s making 0.5 s of game time five frames.
 */
#include "app/script.h"

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"
#include "framework/state_machine/machine_directory.h"

namespace orvex {
namespace {

// Gives the full what() text, so the script:<line>: prefix is compared too. A script that parses
// yields a marker instead of an empty string, which makes a missing error readable in the failure
// output. Exceptions other than ScriptError pass through and fail the test.
std::string ParseError(std::string_view text) {
    try {
        ParseScript(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ScriptParseTest, GoodLinesGiveOneStepEachWithTheirLineNumbers) {
    const std::vector<ScriptStep> steps = ParseScript(
        "# boot and look around\n"
        "\n"
        "frames 10\n"
        "   key escape   \n"
        "focus off\t\n"
        "focus on\n"
        "pause on # back in a moment\n"
        "pause off\r\n"
        "clock +3600\n"
        "clock -86400\n"
        "clock 0.5\n"
        "dump\n"
        "expect-state Quorvin::Orvex::Core::HomeState\n"
        "frames 0\n"
        "expect-dump /endless/timeScale == 1.5\n"
        "expect-dump /a/0 != /b\n"
        "wait-dump /endless/segments == 2 60\n"
        "steer-clear 10\n"
        "steer-clear off");
    std::vector<int> lines;
    for (const ScriptStep& s : steps) lines.push_back(s.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(ScriptParseTest, BadLinesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump", "script:1: unknown command 'jump'"},
        {"Frames 1", "script:1: unknown command 'Frames'"},
        {"frames", "script:1: wrong argument count (usage: frames N)"},
        {"frames 1 2", "script:1: wrong argument count (usage: frames N)"},
        {"frames ten", "script:1: bad number 'ten' (usage: frames N)"},
        {"frames -1", "script:1: bad number '-1' (usage: frames N)"},
        {"frames 1.5", "script:1: bad number '1.5' (usage: frames N)"},
        {"frames 99999999999999999999", "script:1: bad number '99999999999999999999' (usage: frames N)"},
        {"key", "script:1: wrong argument count (usage: key NAME)"},
        {"key enter", "script:1: unknown key name 'enter' (usage: key NAME)"},
        {"key Escape", "script:1: unknown key name 'Escape' (usage: key NAME)"},
        {"focus", "script:1: wrong argument count (usage: focus on|off)"},
        {"focus yes", "script:1: expected on or off, got 'yes' (usage: focus on|off)"},
        {"pause 1", "script:1: expected on or off, got '1' (usage: pause on|off)"},
        {"clock", "script:1: wrong argument count (usage: clock +SECONDS)"},
        {"clock +", "script:1: bad number '+' (usage: clock +SECONDS)"},
        {"clock +-5", "script:1: bad number '+-5' (usage: clock +SECONDS)"},
        {"clock +5s", "script:1: bad number '+5s' (usage: clock +SECONDS)"},
        {"clock +inf", "script:1: bad number '+inf' (usage: clock +SECONDS)"},
        {"clock nan", "script:1: bad number 'nan' (usage: clock +SECONDS)"},
        {"clock 1e400", "script:1: bad number '1e400' (usage: clock +SECONDS)"},
        {"dump now", "script:1: wrong argument count (usage: dump)"},
        {"expect-state", "script:1: wrong argument count (usage: expect-state NAME)"},
        {"expect-state A B", "script:1: wrong argument count (usage: expect-state NAME)"},
        {"click", "script:1: wrong argument count (usage: click PATH)"},
        {"touch down 1", "script:1: wrong argument count (usage: touch down|move|up X Y)"},
        {"touch press 1 2", "script:1: unknown touch phase 'press' (usage: touch down|move|up X Y)"},
        {"touch up 1 y", "script:1: bad number 'y' (usage: touch down|move|up X Y)"},
        {"expect-dump /a ==", "script:1: wrong argument count (usage: expect-dump POINTER OP VALUE)"},
        {"expect-dump a == 1", "script:1: bad pointer 'a' (usage: expect-dump POINTER OP VALUE)"},
        {"expect-dump /a~2 == 1", "script:1: bad pointer '/a~2' (usage: expect-dump POINTER OP VALUE)"},
        {"expect-dump /a ~ 1", "script:1: unknown comparison '~' (usage: expect-dump POINTER OP VALUE)"},
        {"expect-dump /a == {", "script:1: bad value '{' (usage: expect-dump POINTER OP VALUE)"},
        {"expect-dump /a == shield", "script:1: bad value 'shield' (usage: expect-dump POINTER OP VALUE)"},
        {"wait-dump /a == 1", "script:1: wrong argument count (usage: wait-dump POINTER OP VALUE SECONDS)"},
        {"wait-dump /a == 1 -1", "script:1: bad number '-1' (usage: wait-dump POINTER OP VALUE SECONDS)"},
        {"steer-clear", "script:1: wrong argument count (usage: steer-clear AHEAD|off)"},
        {"steer-clear 0", "script:1: bad look-ahead '0' (usage: steer-clear AHEAD|off)"},
        {"steer-clear on", "script:1: bad number 'on' (usage: steer-clear AHEAD|off)"},
        {"# header\n\nframes 1\n  # note\nframes x\njump", "script:5: bad number 'x' (usage: frames N)"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // text tells which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseError(c.text), c.error) << c.text;
    }
}

TEST(ScriptParseTest, RegisteredCommandsJoinTheTable) {
    EXPECT_FALSE(ScriptCommands::Has("test-wave"));
    int waves = 0;
    // The usage given here is what the argument errors print, as the test-wave line without a word
    // shows below.
    ScriptCommands::Register("test-wave", "test-wave TIMES",
                             [&waves](const ScriptArgs& args) -> ScriptAction {
                                 args.ExpectCount(1);
                                 // The count is read while the line is parsed, so a bad number is
                                 // reported before an action runs.
                                 const int64_t times = args.Count(0);
                                 // times is copied into the action because args belongs to the
                                 // parse and need not exist when the action runs later. waves is
                                 // held by reference so that the test can see the effect.
                                 return [&waves, times](GameLoop&) { waves += static_cast<int>(times); };
                             });
    EXPECT_TRUE(ScriptCommands::Has("test-wave"));
    EXPECT_EQ(ParseError("test-wave"), "script:1: wrong argument count (usage: test-wave TIMES)");
    const std::vector<ScriptStep> steps = ParseScript("test-wave 3\ntest-wave 4\n");
    ASSERT_EQ(steps.size(), 2u);
    // Actions run only when the script reaches them, never while it is read.
    EXPECT_EQ(waves, 0);
    std::ostringstream out;
    GameLoop loop(1.0f / 60.0f, 0, out);
    // Running both steps adds 3 and then 4, which gives the 7 expected below.
    for (const ScriptStep& step : steps) step.action(loop);
    EXPECT_EQ(waves, 7);
}

TEST(ScriptParseTest, WaitStateAndClockAtReadTheirArguments) {
    // These lines are parsed and counted but not run, so no machine is needed and the clock stays
    // as it was. The signed +0.5 is a valid wait, though -1 is refused below, and 2024-02-29 is
    // valid because 2024 is a leap year.
    EXPECT_EQ(ParseScript("wait-state GameDefinedState 10\nwait-state Demo::Running +0.5\n"
                          "clock-at 2024-03-01T12:00:00\nclock-at 2024-02-29T23:59:59\n")
                  .size(),
              4u);
    struct Case {
        const char* text;
        const char* error;
    };
    // The date 2024-+3-01T12:00:00 has the same 19 characters as a good one, so checking the
    // length alone would let it through. 2023-02-29 has the right shape but does not exist in the
    // calendar, and hour 24 is refused as out of range.
    const Case cases[] = {
        {"wait-state Running", "script:1: wrong argument count (usage: wait-state NAME SECONDS)"},
        {"wait-state Running 1 2", "script:1: wrong argument count (usage: wait-state NAME SECONDS)"},
        {"wait-state Running soon", "script:1: bad number 'soon' (usage: wait-state NAME SECONDS)"},
        {"wait-state Running -1", "script:1: bad number '-1' (usage: wait-state NAME SECONDS)"},
        {"clock-at", "script:1: wrong argument count (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
        {"clock-at 2024-03-01",
         "script:1: bad date and time '2024-03-01' (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
        {"clock-at 2024-+3-01T12:00:00",
         "script:1: bad date and time '2024-+3-01T12:00:00' (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
        {"clock-at 2023-02-29T12:00:00",
         "script:1: bad date and time '2023-02-29T12:00:00' (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
        {"clock-at 2024-13-01T12:00:00",
         "script:1: bad date and time '2024-13-01T12:00:00' (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
        {"clock-at 2024-03-01T24:00:00",
         "script:1: bad date and time '2024-03-01T24:00:00' (usage: clock-at YYYY-MM-DDTHH:MM:SS)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseError(c.text), c.error) << c.text;
    }
}

// A machine for the directory whose state is "Demo::Running" from its third update on.
class LateMachine : public engine::Behaviour {
public:
    // Registers a reader that works out the state from updates when asked, so there is nothing to
    // notify when it changes. Updates 0 to 2 give an empty string, meaning no current state; the
    // cast holds because the entry is added for this very object.
    LateMachine() {
        BehaviourMachines::MachineDirectory::Add(this, [](const engine::Behaviour& b) {
            return static_cast<const LateMachine&>(b).updates >= 3 ? std::string("Demo::Running")
                                                                   : std::string();
        });
    }
    // Takes the entry out again, so the directory does not keep one for a destroyed object.
    ~LateMachine() override { BehaviourMachines::MachineDirectory::Remove(this); }
    void Update() override { ++updates; }
    int updates = 0;
};

// Follows one machine through three waits on the same loop, with the frame count running on from
// one to the next: 3 frames, then none, then 5 more.
TEST(ScriptWaitStateTest, StepsUntilTheStateOrGivesUpAfterItsGameTimeNamingWhatItSaw) {
    engine::testing::World world;
    std::ostringstream out;
    GameLoop loop(0.1f, std::nullopt, out);
    // The registry is shared, so scenes left by other tests are cleared first. Late has to be
    // registered before Boot, since nothing after it loads the scene.
    engine::SceneRegistry::Clear();
    engine::SceneRegistry::Register(
        "Late", [](engine::Scene&) { engine::GameObject::Create("Machine")->AddComponent<LateMachine>(); });
    world.Boot();

    const long long start = engine::Time::frameCount();
    // Running matches Demo::Running without its qualifier. The state appears at the third update,
    // well inside the ten frames that 1 s allows. The vector from ParseScript is a temporary, but
    // it lasts until the end of this statement and so outlives the action's run.
    ParseScript("wait-state Running 1").front().action(loop);
    EXPECT_EQ(engine::Time::frameCount() - start, 3);
    ParseScript("wait-state Demo::Running 0").front().action(loop);  // already there: no frame
    EXPECT_EQ(engine::Time::frameCount() - start, 3);

    try {
        // No machine takes this state, so the wait uses its whole 0.5 s, five frames of 0.1 s,
        // before it throws.
        ParseScript("wait-state Stopped 0.5").front().action(loop);
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        // The action is called directly, so reason() is compared, without a line number. The
        // expected text holds the machine's type name with its namespaces; renaming or moving
        // LateMachine changes it.
        EXPECT_EQ(e.reason(),
                  "no machine reached state 'Stopped' within 0.5 s (current: orvex::(anonymous "
                  "namespace)::LateMachine on 'Machine' in "
                  "Demo::Running)");
    }
    // Three frames from the first wait plus five from the failed one.
    EXPECT_EQ(engine::Time::frameCount() - start, 8);
}

TEST(ScriptClockTest, ClockAtStopsTheWallClockThereAndClockMovesItOn) {
    std::ostringstream out;
    GameLoop loop(1.0f / 60.0f, 0, out);
    // The second line shifts the stopped clock instead of starting it again: 12:00:00 plus 90 s is
    // 12:01:30, compared to the exact tick.
    for (const ScriptStep& step : ParseScript("clock-at 2024-03-01T12:00:00\nclock +90\n")) step.action(loop);
    EXPECT_TRUE(engine::Clock::IsFixed());
    EXPECT_EQ(engine::Clock::UtcNowTicks(), engine::Clock::FromDate(2024, 3, 1, 12, 1, 30));
    // The fixed time is shared by the whole process and would otherwise carry over into later
    // tests.
    engine::Clock::UseSystem();
}

// A part of the summary a test sets; left out of every dump while it is null.
nlohmann::json& Probe() {
    // A registered section can outlive the fixture that added it, so the value it reads is a
    // static and not a fixture member.
    static nlohmann::json probe;
    return probe;
}

// Gives each test its own world and loop plus a probe section whose content it sets through
// Probe(). The constructor registers the section anew, which replaces a maker that an earlier test
// put under the same name; the destructor sets the value back to null, so the section drops out of
// later dumps.
class ScriptDumpTest : public ::testing::Test {
protected:
    ScriptDumpTest() {
        AddSummarySection("probe", [] { return Probe(); });
    }
    ~ScriptDumpTest() override { Probe() = nullptr; }

    // The reason the line's action gave, or "" when it held.
    std::string Run(const char* line) {
        try {
            ParseScript(line).front().action(loop);
        } catch (const ScriptError& e) {
            return e.reason();
        }
        return "";
    }

    engine::testing::World world;
    // Must stay above loop: members are built in declaration order, and loop is given this stream.
    std::ostringstream out;
    GameLoop loop{0.1f, std::nullopt, out};
};

TEST_F(ScriptDumpTest, ExpectDumpComparesAValueWithALiteralOrAnotherValue) {
    // The nested pairs become a JSON object. The empty list is spelled json::array() because a
    // bare {} would become null.
    Probe() = {{"speed", 1.4996}, {"best", 12.5},     {"far", 20.0},
               {"on", true},      {"name", "shield"}, {"list", nlohmann::json::array()}};
    struct Case {
        const char* line;
        const char* reason;
    };
    // 1.4996 and 1.5 differ by 0.0004, less than a thousandth, so they count as equal: == , <= and
    // >= hold while != and < fail, although 1.4996 is the smaller. Against 1.49 the gap is 0.0096,
    // so > holds. A right side starting with / is looked up in the dump, and the reason then shows
    // both values; otherwise it is a JSON literal, so strings need their quotes. Ordering
    // non-numbers or naming an absent value is a failure with its own reason.
    const Case cases[] = {
        {"expect-dump /probe/speed == 1.5", ""},  // numbers are equal within a thousandth
        {"expect-dump /probe/speed != 1.5", "expect-dump /probe/speed != 1.5: the dump has 1.4996"},
        {"expect-dump /probe/speed < 1.5", "expect-dump /probe/speed < 1.5: the dump has 1.4996"},
        {"expect-dump /probe/speed <= 1.5", ""},
        {"expect-dump /probe/speed >= 1.5", ""},
        {"expect-dump /probe/speed > 1.49", ""},
        {"expect-dump /probe/best < /probe/far", ""},
        {"expect-dump /probe/best == /probe/far",
         "expect-dump /probe/best == /probe/far: the dump has 12.5 against 20.0"},
        {"expect-dump /probe/on == true", ""},
        {"expect-dump /probe/name == \"shield\"", ""},
        {"expect-dump /probe/name != \"star\"", ""},
        {"expect-dump /probe/list == []", ""},
        {"expect-dump /probe/name > 1", "expect-dump /probe/name > 1: the dump has \"shield\" (not numbers)"},
        {"expect-dump /probe/gone == 1", "expect-dump /probe/gone == 1: the dump has no /probe/gone"},
        {"expect-dump /probe/best == /probe/gone",
         "expect-dump /probe/best == /probe/gone: the dump has no /probe/gone"},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.reason) << c.line;
}

TEST_F(ScriptDumpTest, WaitDumpStepsUntilTheValueHoldsOrGivesUpNamingWhatItSaw) {
    // Replaces the fixture's maker with one that reports the current frame, so the value changes
    // as the wait steps. Probe() serves merely as a switch here: true turns the section on, and
    // the null set by the destructor turns it off.
    AddSummarySection("probe", [] {
        return Probe().is_null() ? nlohmann::json() : nlohmann::json{{"frame", engine::Time::frameCount()}};
    });
    Probe() = true;
    const long long start = engine::Time::frameCount();
    // The value reaches start + 3 after three frames, within the ten that 1 s allows.
    EXPECT_EQ(Run(fmt::format("wait-dump /probe/frame >= {} 1", start + 3).c_str()), "");
    EXPECT_EQ(engine::Time::frameCount() - start, 3);
    // The count has already passed start - 1 and does not go back, so this wait must run out. Its
    // five frames start at start + 3, which is why the reason reports start + 8.
    EXPECT_EQ(Run(fmt::format("wait-dump /probe/frame == {} 0.5", start - 1).c_str()),
              fmt::format("wait-dump /probe/frame == {}: not within 0.5 s (the dump has {})", start - 1,
                          start + 8));
}

}  // namespace
}  // namespace orvex
