// The run loop and the script against a tiny scene: a probe that records what the game delivers, and a
// machine listed in the machine directory whose state changes after a number of frames.
#include "app/runner.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/clock.h"
#include "engine/platform/permissions.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/social_sdk.h"
#include "engine/platform/store.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/state_machine/machine_directory.h"

namespace orvex::testscene {

// Run builds the scene itself, so a test holds no pointer to the probe or the machine; both sides
// meet in this one global instead. quitAtUpdate and machineWithoutState are set by a test before
// the run, and the other fields are filled while the frames go by.
struct Record {
    int updates = 0;
    // Compared with a counter that is at least 1 by then, so -1 never matches and the probe does
    // not quit by itself.
    int quitAtUpdate = -1;
    // Holds update numbers counted from 1, not a number of presses.
    std::vector<int> escapeAtUpdate;
    std::vector<bool> focus;
    std::vector<bool> pause;
    int quits = 0;
    bool machineWithoutState = false;
    int clicks = 0;
    // One entry for each touch in each frame, written as phase:x,y; a frame without touches adds
    // nothing.
    std::vector<std::string> touches;
};
Record record;

class Probe : public engine::Behaviour {
public:
    // The counter goes up first, so the first frame is update 1 and every number noted below
    // counts from 1. A quit asked for here does not cut the update short: the touches of that same
    // frame are still recorded.
    void Update() override {
        ++record.updates;
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
            record.escapeAtUpdate.push_back(record.updates);
        if (record.updates == record.quitAtUpdate) engine::Application::Quit();
        for (const engine::Touch& t : engine::Input::touches())
            record.touches.push_back(
                fmt::format("{}:{},{}", static_cast<int>(t.phase), t.position.x, t.position.y));
    }
    void OnApplicationFocus(bool focused) override { record.focus.push_back(focused); }
    void OnApplicationPause(bool paused) override { record.pause.push_back(paused); }
    // Adds one to the stored value instead of writing a fixed 1, so that a second run on the same
    // data directory ends at 2 only if it read back what the first one saved.
    void OnApplicationQuit() override {
        ++record.quits;
        engine::Prefs::SetInt("probe.quits", engine::Prefs::GetInt("probe.quits") + 1);
    }
};

class TestMachine : public engine::Behaviour {
public:
    // The member initializer of state has already run when this body starts, so clearing here
    // wins. The flag is read once, at construction, and must therefore be set before the run. The
    // directory gets a function that reads state when asked, so later changes show without
    // registering again.
    TestMachine() {
        if (record.machineWithoutState) state.clear();
        BehaviourMachines::MachineDirectory::Add(
            this, [](const engine::Behaviour& b) { return static_cast<const TestMachine&>(b).state; });
    }
    // The directory was given this object's address; leaving it there would let a later walk over
    // the machines reach a destroyed one, and one test process makes many runs.
    ~TestMachine() override { BehaviourMachines::MachineDirectory::Remove(this); }
    void Update() override {
        // The change comes within the tenth update: a script that has stepped 8 frames still finds
        // Waiting, one that has stepped 10 finds Running.
        if (++updates_ == 10) state = "Demo::States::Running";
    }
    std::string state = "Demo::States::Waiting";

private:
    int updates_ = 0;
};

// Handed to Run as registerScenes, so it is called again for each run in the process. Clearing
// first leaves "Test" as the only scene registered. The objects are made by the inner function,
// when the scene is built, not at registration.
void RegisterTestScene() {
    engine::SceneRegistry::Clear();
    engine::SceneRegistry::Register("Test", [](engine::Scene&) {
        engine::GameObject::Create("Probe")->AddComponent<Probe>();
        engine::GameObject::Create("Machine")->AddComponent<TestMachine>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        engine::ui::RequireRect(*canvas)->Stretch();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* play = engine::GameObject::Create("Play", canvas->transform());
        engine::ui::RequireRect(*play)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        play->AddComponent<engine::Image>();
        play->AddComponent<engine::Button>()->onClick.Add([] { ++record.clicks; });
        engine::GameObject* off = engine::GameObject::Create("Locked", canvas->transform());
        // Same as Play but for the 300 in the fourth pair, which sets the two buttons apart by
        // more than their height of 100.
        engine::ui::RequireRect(*off)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 100});
        off->AddComponent<engine::Image>();
        off->AddComponent<engine::Button>()->SetInteractable(false);
    });
}

}  // namespace orvex::testscene

namespace orvex {
namespace {

using testscene::record;

class RunnerTest : public ::testing::Test {
protected:
    // The record is a global and outlives the fixture, so counts and switches of the test before
    // would leak in without this.
    void SetUp() override { record = {}; }

    // Takes the options by value, so a caller can change one field and pass the same object again.
    // Headless and quiet are forced; the data directory is filled in only when the test left it
    // empty. Output and errors of the latest run replace those of the run before.
    int RunWith(Options options, const std::string& script = {}) {
        options.headless = true;
        options.quiet = true;
        if (options.dataDir.empty()) options.dataDir = dir_.path() + "/data";
        if (!script.empty()) {
            options.script = dir_.path() + "/script.txt";
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before Run reads it.
            std::ofstream(options.script) << script;
        }
        std::ostringstream out, err;
        const int code = orvex::Run(options, testscene::RegisterTestScene, out, err);
        out_ = out.str();
        err_ = err.str();
        return code;
    }
    // Gives no frame limit, so the length of the run is set by the script alone.
    int RunScript(const std::string& script) { return RunWith({}, script); }

    // Made anew for each test: runs within one test share their preferences, runs of different
    // tests do not.
    engine::testing::TempDir dir_;
    engine::LogCapture log_;
    std::string out_;
    std::string err_;
};

TEST_F(RunnerTest, FramesOptionRunsThatManyFramesThenQuitsInOrder) {
    Options options;
    options.frames = 10;
    EXPECT_EQ(RunWith(options), 0) << err_;
    EXPECT_EQ(record.updates, 10);
    EXPECT_EQ(record.quits, 1);
    EXPECT_TRUE(err_.empty()) << err_;
    // The quit hooks ran before the store was closed: what they set reached the file.
    engine::Prefs::Open(dir_.path() + "/data/prefs.json");
    EXPECT_EQ(engine::Prefs::GetInt("probe.quits"), 1);
    // The test opened the process-wide store by itself after the run had ended, so it also has to
    // put it back for the tests that follow.
    engine::Prefs::ResetForTests();
}

TEST_F(RunnerTest, PreferencesCarryOverToTheNextRun) {
    Options options;
    options.frames = 1;
    ASSERT_EQ(RunWith(options), 0) << err_;
    ASSERT_EQ(RunWith(options), 0) << err_;
    engine::Prefs::Open(dir_.path() + "/data/prefs.json");
    // Each run adds one at quit. A second run that started from an empty store would leave 1 here.
    EXPECT_EQ(engine::Prefs::GetInt("probe.quits"), 2);
    engine::Prefs::ResetForTests();
}

TEST_F(RunnerTest, WithoutHeadlessTheGameSaysItRunsHeadless) {
    Options options;
    options.frames = 1;
    options.quiet = true;
    std::ostringstream out, err;
    options.dataDir = dir_.path() + "/data";
    // Calls Run directly because RunWith would force headless on. No back end factory is passed,
    // so the default empty one is used.
    EXPECT_EQ(orvex::Run(options, testscene::RegisterTestScene, out, err), 0);
    EXPECT_TRUE(log_.Contains("No desktop back end in this build: running headless."));
    // Without this the message of the first run would still be in the capture and the check below
    // would fail.
    log_.Clear();
    EXPECT_EQ(RunWith(options), 0);
    EXPECT_FALSE(log_.Contains("No desktop back end"));
}

TEST_F(RunnerTest, ScriptDrivesInputFocusPauseAndChecksStates) {
    // The frames add up to 2 + 2 + 4 + 2 = 10. The first state check comes after frame 8, before
    // the machine changes in its tenth update, and the second one right after it.
    const int code = RunScript(
        "frames 2\n"
        "key escape\n"
        "frames 2\n"
        "focus off\n"
        "focus on\n"
        "pause on\n"
        "pause off\n"
        "frames 4\n"
        "expect-state Waiting\n"
        "frames 2\n"
        "expect-state Demo::States::Running\n"
        "dump\n");
    ASSERT_EQ(code, 0) << err_;
    // Without --frames the run ends with the script.
    EXPECT_EQ(record.updates, 10);
    // Two frames ran before the key command, so update 3 is the one that sees the key, and update
    // 4 does not report it again.
    EXPECT_EQ(record.escapeAtUpdate, std::vector<int>{3});
    EXPECT_EQ(record.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(record.pause, (std::vector<bool>{true, false}));
    EXPECT_EQ(record.quits, 1);

    // Parsing the whole output as one document also checks that nothing but the dump was printed.
    const nlohmann::json dump = nlohmann::json::parse(out_);
    EXPECT_EQ(dump["scenes"], nlohmann::json::array({"Test"}));
    EXPECT_EQ(dump["machines"], nlohmann::json::parse(R"([{"object": "Machine",
        "machine": "orvex::testscene::TestMachine", "state": "Demo::States::Running"}])"));
}

TEST_F(RunnerTest, AMachineWithoutAStateDumpsNullAndMatchesNoName) {
    record.machineWithoutState = true;
    ASSERT_EQ(RunScript("dump\nexpect-state Waiting\n"), 1);
    EXPECT_EQ(nlohmann::json::parse(out_)["machines"][0]["state"], nullptr);
    EXPECT_EQ(
        err_,
        "script:2: no machine is in state 'Waiting' (current: orvex::testscene::TestMachine on 'Machine' in "
        "no state)\n");
}

TEST_F(RunnerTest, FailedExpectationStopsWithOneAndStillSaves) {
    EXPECT_EQ(RunScript("frames 1\nexpect-state Running\nframes 5\n"), 1);
    EXPECT_EQ(
        err_,
        "script:2: no machine is in state 'Running' (current: orvex::testscene::TestMachine on 'Machine' in "
        "Demo::States::Waiting)\n");
    EXPECT_EQ(record.updates, 1);
    EXPECT_EQ(record.quits, 1);
    engine::Prefs::Open(dir_.path() + "/data/prefs.json");
    EXPECT_EQ(engine::Prefs::GetInt("probe.quits"), 1);
    engine::Prefs::ResetForTests();
}

TEST_F(RunnerTest, ExpectStateMatchesWholeNamesOrTheLastComponentOnly) {
    struct Case {
        const char* name;
        int code;
    };
    // "States::Waiting" is a proper tail of the name but neither the whole of it nor its last
    // component, and the comparison minds case, so the last two are refused.
    const Case cases[] = {
        {"Waiting", 0}, {"Demo::States::Waiting", 0}, {"States::Waiting", 1}, {"waiting", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunScript(std::string("expect-state ") + c.name + "\n"), c.code) << c.name;
    }
}

TEST_F(RunnerTest, BadLineStopsBeforeTheFirstFrame) {
    EXPECT_EQ(RunScript("frames 1\n\nfly away\n"), 1);
    EXPECT_EQ(err_, "script:3: unknown command 'fly'\n");
    EXPECT_EQ(record.updates, 0);
    EXPECT_EQ(record.quits, 0);
}

TEST_F(RunnerTest, FramesOptionBoundsTheScriptBothWays) {
    Options options;
    options.frames = 3;
    // The limit cuts "frames 10" short after 3, and the dump behind it is not carried out;
    // reaching the limit is a normal end with code 0.
    EXPECT_EQ(RunWith(options, "frames 10\ndump\n"), 0);
    EXPECT_EQ(record.updates, 3);
    EXPECT_TRUE(out_.empty()) << out_;

    record = {};
    options.frames = 6;
    // The other direction: the script is over after 2 frames and the run goes on for 4 more, up to
    // the limit of 6.
    EXPECT_EQ(RunWith(options, "frames 2\n"), 0);
    EXPECT_EQ(record.updates, 6);
}

TEST_F(RunnerTest, GameQuittingEndsTheRun) {
    record.quitAtUpdate = 4;
    Options options;
    options.frames = 100;
    // The game's own quit at update 4 comes before both the script's 50 frames and the limit of
    // 100, and it skips the dump.
    EXPECT_EQ(RunWith(options, "frames 50\ndump\n"), 0);
    EXPECT_EQ(record.updates, 4);
    EXPECT_EQ(record.quits, 1);
    EXPECT_TRUE(out_.empty()) << out_;
}

TEST_F(RunnerTest, ClockCommandMovesTheWallClock) {
    const int64_t start = engine::Clock::FromDate(2024, 3, 1, 12);
    // With the clock fixed, the time the run itself takes does not count, so the result can be
    // compared exactly.
    engine::Clock::SetFixed(start);
    EXPECT_EQ(RunScript("clock +90\nclock -30.5\n"), 0) << err_;
    // 90 - 30.5 = 59.5 seconds, which is 59,500 milliseconds; the half second shows that fractions
    // are kept.
    EXPECT_EQ(engine::Clock::UtcNowTicks(), start + 59'500 * engine::Clock::TicksPerMillisecond);
    // The clock is shared by the whole process and must not stay fixed for later tests.
    engine::Clock::UseSystem();
}

TEST_F(RunnerTest, StartUpFailureIsReportedNotThrown) {
    Options options;
    options.frames = 1;
    // A plain file takes the place of the directory, so creating it has to fail.
    options.dataDir = dir_.path() + "/file";
    std::ofstream(options.dataDir) << "not a directory";
    EXPECT_EQ(RunWith(options), 1);
    EXPECT_NE(err_.find("orvex: cannot create the data directory"), std::string::npos) << err_;
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

TEST_F(RunnerTest, ClickPressesAButtonByPathAndRefusesOthers) {
    // No frame follows the second click, and it is counted all the same: the handler runs within
    // the click command.
    EXPECT_EQ(RunScript("frames 1\nclick Canvas/Play\nframes 1\nclick Canvas/Play\n"), 0) << err_;
    EXPECT_EQ(record.clicks, 2);

    // Three different refusals: a path with no object, a button that is not interactable, and an
    // object outside the canvas that has no button.
    const struct {
        const char* line;
        const char* error;
    } refused[] = {
        {"click Canvas/Missing", "script:2: cannot click 'Canvas/Missing': "},
        {"click Canvas/Locked", "script:2: cannot click 'Canvas/Locked': "},
        {"click Machine", "script:2: cannot click 'Machine': "},
    };
    for (const auto& c : refused) {
        record = {};
        EXPECT_EQ(RunScript(std::string("frames 1\n") + c.line + "\n"), 1) << c.line;
        // rfind with position 0 asks whether the text starts with the prefix; the reason after it
        // is left open.
        EXPECT_EQ(err_.rfind(c.error, 0), 0u) << err_;
        EXPECT_EQ(record.clicks, 0);
    }
}

TEST_F(RunnerTest, TouchCommandsFeedFingerZero) {
    // Two frames run after "touch up" but only the first adds an entry. The recorded positions
    // equal the script's numbers, so the headless screen scales them by 1.
    ASSERT_EQ(RunScript("touch down 10 20\nframes 1\ntouch move 30 40\nframes 1\nframes 1\ntouch up 30 40\n"
                        "frames 2\n"),
              0)
        << err_;
    // Began, Moved, Stationary, Ended (phases 0, 1, 2, 3), then no touch.
    EXPECT_EQ(record.touches, (std::vector<std::string>{"0:10,20", "1:30,40", "2:30,40", "3:30,40"}));
}

}  // namespace
}  // namespace orvex

namespace orvex {
namespace {

class ServicesFileTest : public RunnerTest {
protected:
    // Writes to the same path each time, so a second call within a test replaces the first file.
    // The default script of one frame keeps the run short.
    int RunWithServices(const std::string& json, const std::string& script = "frames 1\n") {
        Options options;
        options.services = dir_.path() + "/services.json";
        std::ofstream(options.services) << json;
        return RunWith(options, script);
    }
};

TEST_F(ServicesFileTest, EverySectionReachesItsServiceBeforeTheFirstFrame) {
    ASSERT_EQ(RunWithServices(R"({
        "ads": {"outcome": "skipped", "delayFrames": 2},
        "permissions": {"granted": ["camera"]},
        "social": {"initialized": true},
        "remote": {"values": {"minutesBeforeCharge": 15}},
        "store": {"init": "never"}
    })"),
              0)
        << err_;
    EXPECT_EQ(engine::Advertising::Simulated().Outcome(), engine::AdOutcome::Skipped);
    EXPECT_TRUE(engine::Permissions::Simulated().HasUserAuthorizedPermission(engine::Permission::Camera));
    // Only the camera is listed as granted, so the microphone shows that the list is not taken as
    // "all".
    EXPECT_FALSE(
        engine::Permissions::Simulated().HasUserAuthorizedPermission(engine::Permission::Microphone));
    EXPECT_TRUE(engine::SocialNetwork::Simulated().IsInitialized());
    // The launch fetch was answered from the file's server.
    EXPECT_EQ(engine::RemoteSettings::Simulated().GetInt("minutesBeforeCharge", 0), 15);
    EXPECT_FALSE(engine::Store::Simulated().Initialized());

    // Sections left out keep the services as they start; a run without the file resets them.
    ASSERT_EQ(RunWithServices(R"({"remote": {"fetch": "offline"}})"), 0) << err_;
    // The first run set this to Skipped; finding Completes shows that nothing carries over from
    // one services file to the next.
    EXPECT_EQ(engine::Advertising::Simulated().Outcome(), engine::AdOutcome::Completes);
    EXPECT_EQ(engine::RemoteSettings::Simulated().FetchOutcome(), engine::RemoteFetchOutcome::Offline);
    EXPECT_FALSE(engine::RemoteSettings::Simulated().HasKey("minutesBeforeCharge"));
}

TEST_F(ServicesFileTest, BadFileStopsWithTwoNamingTheFileAndTheSection) {
    // Each case pairs the content of a file with a part of the message it must cause, from broken
    // JSON through unknown names to values of the wrong type.
    const struct {
        const char* json;
        const char* mention;  // besides the file's name
    } cases[] = {
        {"{\"ads\": {\"outcome\": ", "parse error"},
        {"", "parse error"},
        {"[1, 2]", "expected an object of sections"},
        {R"({"shop": {}})", "unknown section 'shop'"},
        {R"({"store": {"purchase": "maybe"}})", "section 'store': field 'purchase'"},
        {R"({"store": {"products": {".hc1": 5}}})", "section 'store': field 'products"},
        {R"({"store": {"colour": "red"}})", "section 'store': field 'colour'"},
        {R"({"ads": {"outcome": "sometimes"}})", "section 'ads': field 'outcome'"},
        {R"({"ads": []})", "section 'ads'"},
        {R"({"permissions": {"granted": ["telepathy"]}})", "section 'permissions'"},
        {R"({"social": {"initDelayFrames": "soon"}})", "section 'social': field 'initDelayFrames'"},
        {R"({"remote": {"values": {"minutesBeforeCharge": "15"}}})", "section 'remote'"},
        {R"({"remote": {"fetch": "never"}})", "section 'remote': field 'fetch'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        record = {};
        // Code 2 sets a bad services file apart from script errors and other start-up failures,
        // which give 1.
        EXPECT_EQ(RunWithServices(c.json), 2);
        EXPECT_EQ(err_.rfind("orvex: " + dir_.path() + "/services.json: ", 0), 0u) << err_;
        EXPECT_NE(err_.find(c.mention), std::string::npos) << err_;
        // Nothing of the game ran.
        EXPECT_EQ(record.updates, 0);
        EXPECT_EQ(record.quits, 0);
    }
}

}  // namespace
}  // namespace orvex
