// Sections: errors and arguments | the built-in commands | the command table | parsing | the game summary
#include "app/script.h"

#include "engine/storage/prefs.h"
#include "engine/ui/event_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "app/runner.h"
#include "app/steer_clear.h"
#include "data/levels/level_definition.h"
#include "data/run/gameplay_chunk.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/loop/time.h"
#include "engine/platform/ar_framework.h"
#include "engine/platform/clock.h"
#include "engine/platform/local_notifications.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "framework/state_machine/machine_directory.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/home/home_machine.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "state/state_helper/state_helper.h"

namespace orvex {

// ---- errors and arguments ----

ScriptError::ScriptError(const std::string& reason, int line)
    : std::runtime_error(line > 0 ? fmt::format("script:{}: {}", line, reason) : reason),
      reason_(reason),
      line_(line) {}

// The words come without the command's own name, so index 0 is the first argument.
ScriptArgs::ScriptArgs(std::string_view usage, std::vector<std::string> words)
    : usage_(usage), words_(std::move(words)) {}

void ScriptArgs::Fail(std::string_view reason) const {
    throw ScriptError(fmt::format("{} (usage: {})", reason, usage_));
}

// Commands call this before they index into the words, so that a short line gives a usage error
// and not a read past the end.
void ScriptArgs::ExpectCount(size_t n) const {
    if (words_.size() != n) Fail("wrong argument count");
}

// Reads a whole number from 0 up. The entire word has to be used up: "12x" stops at the x and is
// refused, an empty word and a number too large for int64_t come back with an error code, and "-5"
// parses but fails the sign check.
int64_t ScriptArgs::Count(size_t i) const {
    const std::string& word = (*this)[i];
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0)
        Fail(fmt::format("bad number '{}'", word));
    return value;
}

// Reads a decimal number with an optional sign, such as "+90" or "-30.5". Negative values pass;
// commands for which they make no sense, such as the waits, refuse them on their own.
double ScriptArgs::Seconds(size_t i) const {
    const std::string& word = (*this)[i];
    // from_chars takes no '+'; "+-1" must still be refused.
    const char* begin = word.data();
    // begin may move past a '+' while word.data() stays put, so the test below can tell "-1" from
    // "+-1" by comparing the two.
    const char* last = word.data() + word.size();
    if (begin != last && *begin == '+') ++begin;
    double value = 0.0;
    // The fixed format leaves an exponent unread, so "1e3" stops at the e and is refused because
    // end is not last.
    auto [end, ec] = std::from_chars(begin, last, value, std::chars_format::fixed);
    // begin == last catches both "" and a lone "+". The finite check is needed because from_chars
    // accepts the words "inf" and "nan".
    if (begin == last || (begin != word.data() && *begin == '-') || ec != std::errc() || end != last ||
        !std::isfinite(value)) {
        Fail(fmt::format("bad number '{}'", word));
    }
    return value;
}

// Matches the two words exactly; "On" or "1" is an error. Nothing is returned after Fail because
// it throws.
bool ScriptArgs::OnOff(size_t i) const {
    const std::string& word = (*this)[i];
    if (word == "on") return true;
    if (word == "off") return false;
    Fail(fmt::format("expected on or off, got '{}'", word));
}

namespace {

// ---- the built-in commands ----

constexpr std::pair<std::string_view, engine::KeyCode> kKeyNames[] = {
    {"escape", engine::KeyCode::Escape}, {"space", engine::KeyCode::Space},
    {"return", engine::KeyCode::Return}, {"backspace", engine::KeyCode::Backspace},
    {"left", engine::KeyCode::Left},     {"right", engine::KeyCode::Right},
    {"up", engine::KeyCode::Up},         {"down", engine::KeyCode::Down},
    {"f1", engine::KeyCode::F1},         {"f2", engine::KeyCode::F2},
    {"f12", engine::KeyCode::F12},
};

// "Quorvin::Orvex::Core::HomeState" -> "HomeState"; a "::" inside template arguments does not count.
std::string_view LastComponent(std::string_view name) {
    // Counts the open brackets, and only a "::" at depth 0 moves the start. For "A::B<C::D>" the
    // start becomes 3 at the first pair, the pair inside the brackets is skipped, and "B<C::D>" is
    // returned. A name without "::" comes back whole.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

// A machine without a game object gets an empty name, so the messages and the summary can still
// list it.
std::string ObjectName(const engine::Behaviour& machine) {
    return machine.gameObject() != nullptr ? machine.gameObject()->name() : std::string();
}

// The pattern of the commands here: arguments are checked now, while the script is parsed, and the
// returned action runs later. A bad word is thus refused before the first frame, and the action
// captures by value because args is gone by then.
ScriptAction Frames(const ScriptArgs& args) {
    args.ExpectCount(1);
    const int64_t n = args.Count(0);
    return [n](GameLoop& loop) { loop.StepFrames(n); };
}

ScriptAction Key(const ScriptArgs& args) {
    args.ExpectCount(1);
    // Names are compared exactly, in lower case as the table has them. The key is looked up here,
    // so the action only carries the key code.
    for (const auto& [name, key] : kKeyNames) {
        if (args[0] != name) continue;
        // Down and up before the same frame: that frame sees the key go down and come up.
        return [key = key](GameLoop&) {
            engine::Input::FeedKey(key, true);
            engine::Input::FeedKey(key, false);
        };
    }
    args.Fail(fmt::format("unknown key name '{}'", args[0]));
}

// Steps no frame: "focus off" followed directly by "focus on" still gives the game both events.
ScriptAction Focus(const ScriptArgs& args) {
    args.ExpectCount(1);
    const bool on = args.OnOff(0);
    return [on](GameLoop&) { engine::Application::SetFocus(on); };
}

ScriptAction Pause(const ScriptArgs& args) {
    args.ExpectCount(1);
    const bool on = args.OnOff(0);
    return [on](GameLoop&) { engine::Application::SetPaused(on); };
}

// The camera of the AR session finds an authored image (optionally at a point), loses sight of it, or
// sees it badly.
ScriptAction ArCommand(const ScriptArgs& args) {
    // Checked before the two words below are read, since the forms of this command differ in
    // length.
    if (args.size() < 2)
        args.Fail("wrong argument count (usage: ar found NAME [X Y Z] | ar limited NAME | ar lost NAME)");
    const std::string what = args[0], name = args[1];
    if (what == "found") {
        // The position is all or nothing: 2 words without one, 5 with X, Y and Z. Without one the
        // image keeps its default position.
        if (args.size() != 2 && args.size() != 5)
            args.Fail("wrong argument count (usage: ar found NAME [X Y Z])");
        engine::SimulatedARFramework::Image image;
        image.name = name;
        if (args.size() == 5)
            image.position =
                engine::Vector3(static_cast<float>(args.Seconds(2)), static_cast<float>(args.Seconds(3)),
                                static_cast<float>(args.Seconds(4)));
        return [image](GameLoop&) { engine::ARFramework::Simulated().SetImage(image); };
    }
    // This comes before the event name is judged, so an unknown event with extra words is reported
    // as a wrong count.
    args.ExpectCount(2);
    if (what == "limited")
        return [name](GameLoop&) {
            engine::ARFramework::Simulated().SetImageTracking(name, engine::ARTrackingState::Limited);
        };
    if (what == "lost") return [name](GameLoop&) { engine::ARFramework::Simulated().RemoveImage(name); };
    args.Fail(fmt::format("unknown ar event '{}' (expected found, limited or lost)", what));
}

// The number is read while parsing, but the range can only be checked when the action runs,
// because it depends on the clock at that moment. The word is kept as typed for the message.
ScriptAction ClockAdvance(const ScriptArgs& args) {
    args.ExpectCount(1);
    const double seconds = args.Seconds(0);
    const std::string word = args[0];
    return [seconds, word](GameLoop&) {
        // The clock's range is the years 1 to 9999; a move beyond it, or a number of seconds no clock
        // holds, is refused before any arithmetic can overflow.
        using engine::Clock;
        static const int64_t first = Clock::FromDate(1, 1, 1);
        // The last tick of the year 9999: its last full second, plus one second, less one tick.
        static const int64_t last = Clock::FromDate(9999, 12, 31, 23, 59, 59) + Clock::TicksPerSecond - 1;
        const double ticks = seconds * static_cast<double>(Clock::TicksPerSecond);
        const int64_t now = Clock::UtcNowTicks();
        // The first test bounds the move by the length of the whole range, the second the
        // resulting time, both in double. Written as a negated "is within", it also refuses a
        // product that has become infinite.
        if (!(std::abs(ticks) <= static_cast<double>(last - first)) ||
            !(static_cast<double>(now) + ticks >= static_cast<double>(first) &&
              static_cast<double>(now) + ticks <= static_cast<double>(last)))
            throw ScriptError(fmt::format("clock {}: the clock would leave the years 1 to 9999", word));
        // Rounds because a decimal number of seconds times the tick rate may land just beside a
        // whole tick, and a plain cast would then drop one.
        Clock::AdvanceTicks(std::llround(ticks));
    };
}

ScriptAction Dump(const ScriptArgs& args) {
    args.ExpectCount(0);
    // dump() without an indent gives one line for each summary, and endl flushes it, so a reader
    // of the output sees it at once.
    return [](GameLoop& loop) { loop.out() << GameSummary().dump() << std::endl; };
}

// True when some machine's current state is `name` (the full type name or its last part); else false with
// every machine's state in `current`.
bool SomeMachineIn(const std::string& name, std::string& current) {
    bool found = false;
    current.clear();
    BehaviourMachines::MachineDirectory::ForEach(
        [&](const engine::Behaviour& machine, const std::string& machineType, const std::string& state) {
            // Goes on after a match, since the walk also builds the list for the error message.
            // "Demo::States::Waiting" is matched by its full name or by "Waiting", not by
            // "States::Waiting".
            if (state == name || (!state.empty() && LastComponent(state) == name)) found = true;
            if (!current.empty()) current += ", ";
            current += fmt::format("{} on '{}' in {}", machineType, ObjectName(machine),
                                   state.empty() ? "no state" : state);
        });
    // Keeps the message readable when the directory is empty: "(current: no machines)".
    if (current.empty()) current = "no machines";
    return found;
}

// Looks once, at the moment the action runs, and steps no frame; wait-state is the one that gives
// the game time.
ScriptAction ExpectState(const ScriptArgs& args) {
    args.ExpectCount(1);
    return [name = args[0]](GameLoop&) {
        std::string current;
        if (SomeMachineIn(name, current)) return;
        throw ScriptError(fmt::format("no machine is in state '{}' (current: {})", name, current));
    };
}

// Steps until some machine is in the state, counting the frames' game time (unscaled, so a paused game
// still runs out of time).
ScriptAction WaitState(const ScriptArgs& args) {
    args.ExpectCount(2);
    const double seconds = args.Seconds(1);
    // Zero is allowed and means one look: if the state is not there, the wait fails without
    // stepping a frame.
    if (seconds < 0.0) args.Fail(fmt::format("bad number '{}'", args[1]));
    return [name = args[0], seconds](GameLoop& loop) {
        std::string current;
        double waited = 0.0;
        // The state is tested before the time, so one reached in the last frame still counts. With
        // 0.05 s and frames of 0.02 s, three frames are stepped (0.02, 0.04, 0.06) and the fourth
        // look decides.
        while (!SomeMachineIn(name, current)) {
            // Stopped by a signal: a quiet end, the game shuts down and saves as after any stop.
            if (GameLoop::StopRequested()) return;
            // Done must be tested too: StepFrames steps nothing once the game has quit or the
            // limit is reached, so the time might never run out.
            if (waited >= seconds || loop.Done())
                throw ScriptError(
                    fmt::format("no machine reached state '{}' within {} s{} (current: {})", name, seconds,
                                loop.FrameLimitReached() ? ": timed out at the frame limit" : "", current));
            // One frame at a time, so that the state is looked at after each; a state entered and
            // left within a single frame goes unnoticed.
            loop.StepFrames(1);
            waited += engine::Time::unscaledDeltaTime();
        }
    };
}

// expect-dump / wait-dump POINTER OP VALUE: a value of the game summary (a JSON pointer into what `dump`
// prints) against a JSON value or another pointer of the same summary.
struct DumpCheck {
    nlohmann::json::json_pointer pointer;
    // One of the six operators ReadDumpCheck lets through; DumpHolds relies on that and takes
    // whatever is left at its end as ">=".
    std::string op;
    nlohmann::json value;                               // when other is unset
    std::optional<nlohmann::json::json_pointer> other;  // a second pointer into the summary
    std::string text;                                   // the line's words, for the error
};

// Numbers are equal within this much.
constexpr double kDumpTolerance = 0.001;

// An empty pointer would be valid for the library and mean the whole summary; here a leading '/'
// is required. The library throws on a bad escape, such as '~' not followed by 0 or 1, and that
// becomes a usage error like the others.
nlohmann::json::json_pointer ReadPointer(const ScriptArgs& args, size_t i) {
    if (args[i].empty() || args[i][0] != '/') args.Fail(fmt::format("bad pointer '{}'", args[i]));
    try {
        return nlohmann::json::json_pointer(args[i]);
    } catch (const nlohmann::json::exception&) {
        args.Fail(fmt::format("bad pointer '{}'", args[i]));
    }
}

// Reads the first three words, so the caller must have checked the count. It runs while parsing,
// which means a wrong operator or value stops the script before the game starts.
DumpCheck ReadDumpCheck(const ScriptArgs& args) {
    static constexpr std::string_view kOps[] = {"==", "!=", "<", "<=", ">", ">="};
    DumpCheck check;
    check.pointer = ReadPointer(args, 0);
    check.op = args[1];
    if (std::find(std::begin(kOps), std::end(kOps), check.op) == std::end(kOps))
        args.Fail(fmt::format("unknown comparison '{}'", check.op));
    // No JSON value begins with '/', so this character alone tells a second pointer from a value.
    if (!args[2].empty() && args[2][0] == '/') {
        check.other = ReadPointer(args, 2);
    } else {
        // With exceptions off, a failed parse gives a discarded value. Strings need their JSON
        // quotes: "Test" in quotes is a value, the bare word is refused.
        check.value = nlohmann::json::parse(args[2], nullptr, false);
        if (check.value.is_discarded()) args.Fail(fmt::format("bad value '{}'", args[2]));
    }
    check.text = fmt::format("{} {} {}", args[0], args[1], args[2]);
    return check;
}

// Whether the check holds on the summary; what was seen goes to `seen` either way.
bool DumpHolds(const DumpCheck& check, const nlohmann::json& summary, std::string& seen) {
    // A missing value fails the check for every operator, "!=" included, so a mistyped pointer
    // cannot pass as "different".
    if (!summary.contains(check.pointer)) {
        seen = fmt::format("no {}", check.pointer.to_string());
        return false;
    }
    const nlohmann::json& a = summary.at(check.pointer);
    if (check.other && !summary.contains(*check.other)) {
        seen = fmt::format("no {}", check.other->to_string());
        return false;
    }
    // Refers to the summary or to the check without a copy; both outlive this call.
    const nlohmann::json& b = check.other ? summary.at(*check.other) : check.value;
    seen = check.other ? fmt::format("{} against {}", a.dump(), b.dump()) : a.dump();
    const std::string& op = check.op;
    // Integers and fractions are compared alike, as doubles, so 1 equals 1.0.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The strict operators leave out what counts as equal. For 1.0005 against 1 the difference
        // is within 0.001: "==" and ">=" hold, ">" and "!=" do not.
        const bool equal = std::abs(x - y) <= kDumpTolerance;
        if (op == "==") return equal;
        if (op == "!=") return !equal;
        if (op == "<") return x < y && !equal;
        if (op == "<=") return x < y || equal;
        if (op == ">") return x > y && !equal;
        return x > y || equal;
    }
    // Anything else is compared as exact JSON, so null, strings and whole arrays work, and the
    // number 15 differs from the string "15".
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    // An order needs two numbers. The note tells the reader why the check failed even though both
    // values are there.
    seen += " (not numbers)";
    return false;
}

ScriptAction ExpectDump(const ScriptArgs& args) {
    args.ExpectCount(3);
    // The capture is evaluated when the action is made, so the check is read at parse time, while
    // the summary is built when the action runs.
    return [check = ReadDumpCheck(args)](GameLoop&) {
        std::string seen;
        if (!DumpHolds(check, GameSummary(), seen))
            throw ScriptError(fmt::format("expect-dump {}: the dump has {}", check.text, seen));
    };
}

// Steps until the check holds, counting unscaled game time as wait-state does.
ScriptAction WaitDump(const ScriptArgs& args) {
    args.ExpectCount(4);
    const double seconds = args.Seconds(3);
    if (seconds < 0.0) args.Fail(fmt::format("bad number '{}'", args[3]));
    return [check = ReadDumpCheck(args), seconds](GameLoop& loop) {
        std::string seen;
        double waited = 0.0;
        // Builds the entire summary anew before each frame. As in wait-state, the check comes
        // before the time limit, and a limit of 0 means a single look.
        while (!DumpHolds(check, GameSummary(), seen)) {
            if (GameLoop::StopRequested()) return;
            if (waited >= seconds || loop.Done())
                throw ScriptError(
                    fmt::format("wait-dump {}: not within {} s{} (the dump has {})", check.text, seconds,
                                loop.FrameLimitReached() ? ": timed out at the frame limit" : "", seen));
            loop.StepFrames(1);
            waited += engine::Time::unscaledDeltaTime();
        }
    };
}

// clock-at YYYY-MM-DDTHH:MM:SS: the wall clock stops at that UTC instant (clock +SECONDS moves it on), so
// that what the game stores from it is the same on every run.
ScriptAction ClockAt(const ScriptArgs& args) {
    args.ExpectCount(1);
    const std::string& word = args[0];
    // Here d stands for one digit and every other character for itself.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    // The length is compared first; the loop and the field reader below index into the word
    // without checks of their own.
    bool read = word.size() == kShape.size();
    for (size_t i = 0; read && i < kShape.size(); ++i)
        read = kShape[i] == 'd' ? word[i] >= '0' && word[i] <= '9' : word[i] == kShape[i];
    // Turns digits at a fixed place into a number: in "2024-03-01T12:00:00" field(5, 2) goes from
    // 0 over 0 to 3. It is called only after the shape has been accepted.
    auto field = [&word](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) value = value * 10 + (word[i] - '0');
        return value;
    };
    if (!read) args.Fail(fmt::format("bad date and time '{}'", word));
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    // Hours, minutes and seconds need no lower bound, as digits alone cannot give a negative
    // number. Second 60 is refused.
    const bool inRange = year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 &&
                         minute <= 59 && second <= 59;
    // A day past the month's end would roll over into the next month: the reading back must match.
    const int64_t ticks = inRange ? engine::Clock::FromDate(year, month, day, hour, minute, second) : 0;
    // "2023-02-29T00:00:00" passes the range check but reads back as day 1, and 1 is not 29. The
    // range is tested first, so the placeholder 0 is not read back.
    if (!inRange || engine::Clock::ToCivil(ticks).day != day)
        args.Fail(fmt::format("bad date and time '{}'", word));
    return [ticks](GameLoop&) { engine::Clock::SetFixed(ticks); };
}

ScriptAction Click(const ScriptArgs& args) {
    args.ExpectCount(1);
    // The path is looked up when the action runs, because the objects it names need not exist
    // while the script is parsed.
    return [path = args[0]](GameLoop&) {
        const engine::ui::ClickResult result = engine::ui::ClickPath(path);
        if (result != engine::ui::ClickResult::Clicked)
            throw ScriptError(fmt::format("cannot click '{}': {}", path, engine::ui::ToString(result)));
    };
}

// touch down|move|up X Y: finger 0 at pixel (X, Y) of the reference phone screen (1080 x 1920, origin at
// the lower left), scaled onto the screen the game runs on, so that one script plays the same on a
// window of any size as headless; seen next frame.
ScriptAction TouchCommand(const ScriptArgs& args) {
    args.ExpectCount(3);
    const std::string& phase = args[0];
    if (phase != "down" && phase != "move" && phase != "up")
        args.Fail(fmt::format("unknown touch phase '{}'", phase));
    const glm::vec2 at(static_cast<float>(args.Seconds(1)), static_cast<float>(args.Seconds(2)));
    return [phase, reference = at](GameLoop&) {
        // The size is taken when the action runs, so it is that of the current screen. On a screen
        // of 540 x 960 the point (200, 400) becomes (100, 200). The casts matter: an integer
        // division would give 0 there.
        const glm::vec2 at = reference * glm::vec2(static_cast<float>(engine::Screen::width()) /
                                                       static_cast<float>(engine::Screen::kDefaultWidth),
                                                   static_cast<float>(engine::Screen::height()) /
                                                       static_cast<float>(engine::Screen::kDefaultHeight));
        if (phase == "down")
            engine::Input::FeedFingerDown(0, at);
        else if (phase == "move")
            engine::Input::FeedFingerMove(0, at);
        else
            engine::Input::FeedFingerUp(0, at);
    };
}

// load level ID: the story level of that id, started with its countdown as the map starts it (the
// battery's start gate aside).
ScriptAction LoadLevelCommand(const ScriptArgs& args) {
    using Core = Quorvin::Orvex::Core::CoreMachine;
    // The caller has made sure there are exactly two words, "level" and the id.
    const std::string id = args[1];
    return [id](GameLoop&) {
        // Tested when the action runs, since the core only exists once the game has started; the
        // level is not loaded before this holds.
        if (Core::instance() == nullptr) throw ScriptError("the core is not running yet");
        Quorvin::Orvex::Game::LevelDefinition* level = nullptr;
        try {
            level = engine::Assets::Load<Quorvin::Orvex::Game::LevelDefinition>(id);
        } catch (const engine::Exception& error) {
            // An engine exception is turned into a script error, so that a wrong id is reported
            // with its name like other failures of a script.
            throw ScriptError(fmt::format("no level '{}': {}", id, error.what()));
        }
        // The launch mode and the level are set before LoadDefined is called, so they are in place
        // when the scene comes up.
        if (Quorvin::Orvex::Core::StateHelper::Controller* helper = Core::StateHelper()) {
            helper->launch = Quorvin::Orvex::Core::StateHelper::Launch::CountdownStart;
            helper->levelToPlay = level;
        }
        Core::LoadDefined();
    };
}

// load NAME: the core's scene loader of that name, as a screen of the game would call it.
ScriptAction LoadCommand(const ScriptArgs& args) {
    // The level form is picked out first because it alone has two words. "load level" without an
    // id falls through and is refused as an unknown loader.
    if (args.size() == 2 && args[0] == "level") return LoadLevelCommand(args);
    args.ExpectCount(1);
    using Core = Quorvin::Orvex::Core::CoreMachine;
    // A new loader needs its name here and also in the usage text of the command table.
    static const std::pair<std::string_view, void (*)()> kLoaders[] = {
        {"home", Core::LoadHome},         {"challenges", Core::LoadChallenges}, {"map", Core::LoadMap},
        {"tutorial", Core::LoadTutorial}, {"daily", Core::LoadDaily},           {"scan", Core::LoadScan},
        {"endless", Core::LoadEndless}};
    for (const auto& [name, loader] : kLoaders) {
        if (args[0] != name) continue;
        return [loader = loader](GameLoop&) {
            if (Core::instance() == nullptr) throw ScriptError("the core is not running yet");
            loader();
        };
    }
    args.Fail(fmt::format("unknown scene loader '{}'", args[0]));
}

// stats: the home's statistics screen, which no button of the game opens.
ScriptAction StatsCommand(const ScriptArgs& args) {
    args.ExpectCount(0);
    return [](GameLoop&) {
        if (!Quorvin::Orvex::Home::HomeMachine::ActivateStats())
            throw ScriptError("the home scene is not live");
    };
}

// ---- the command table ----

struct Entry {
    std::string usage;
    // Called while the script is parsed; it checks the arguments and returns the action to run
    // later.
    ScriptCommand command;
};

// A static inside a function is built on first use, so a command can be registered from another
// file's start-up code whatever the order. std::less<> allows a search by string_view without
// building a string.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table = {
        {"frames", {"frames N", Frames}},
        {"key", {"key NAME", Key}},
        {"focus", {"focus on|off", Focus}},
        {"pause", {"pause on|off", Pause}},
        {"ar", {"ar found|limited|lost NAME [X Y Z]", ArCommand}},
        {"clock", {"clock +SECONDS", ClockAdvance}},
        {"dump", {"dump", Dump}},
        {"expect-state", {"expect-state NAME", ExpectState}},
        {"wait-state", {"wait-state NAME SECONDS", WaitState}},
        {"expect-dump", {"expect-dump POINTER OP VALUE", ExpectDump}},
        {"wait-dump", {"wait-dump POINTER OP VALUE SECONDS", WaitDump}},
        {"clock-at", {"clock-at YYYY-MM-DDTHH:MM:SS", ClockAt}},
        {"click", {"click PATH", Click}},
        {"touch", {"touch down|move|up X Y", TouchCommand}},
        {"load", {"load home|challenges|map|tutorial|daily|scan|endless | load level ID", LoadCommand}},
        {"stats", {"stats", StatsCommand}},
        {"steer-clear", {"steer-clear AHEAD|off", SteerClearCommand}},
    };
    return table;
}

}  // namespace

// A name already in the table is replaced, the built-in ones included. Steps parsed earlier keep
// the action they were given.
void ScriptCommands::Register(std::string name, std::string usage, ScriptCommand command) {
    Table().insert_or_assign(std::move(name), Entry{std::move(usage), std::move(command)});
}

bool ScriptCommands::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

// Calls the command's function at once, which checks the arguments; only the action it returns is
// left for later. Errors carry no line number here.
ScriptAction ScriptCommands::Parse(const std::vector<std::string>& words) {
    if (words.empty()) throw ScriptError("empty command");
    auto it = Table().find(words[0]);
    if (it == Table().end()) throw ScriptError(fmt::format("unknown command '{}'", words[0]));
    return it->second.command(
        ScriptArgs(it->second.usage, std::vector<std::string>(words.begin() + 1, words.end())));
}

// ---- parsing ----

namespace {

// Splits at blanks and has no quoting, so a word cannot contain a space. Treating '\r' as a blank
// lets files with Windows line ends work.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // '#' starts a comment only at the start of a word: "click A #x" drops the end, while
        // "a#b" stays one word.
        if (i == line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

// Either all lines parse or an error is thrown and no step is returned, so a script is not run in
// part because of a bad line further down.
std::vector<ScriptStep> ParseScript(std::string_view text) {
    std::vector<ScriptStep> steps;
    int line = 0;
    while (!text.empty()) {
        // Counts empty and comment lines as well, so the number matches what an editor shows.
        ++line;
        const size_t eol = text.find('\n');
        // For a last line without a line end eol is npos, and substr then takes all that is left.
        const std::string_view current = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        const std::vector<std::string> words = SplitWords(current);
        if (words.empty()) continue;
        try {
            steps.push_back({line, ScriptCommands::Parse(words)});
        } catch (const ScriptError& e) {
            // Uses the bare reason, not what(), so that the "script:N:" prefix is put on once.
            throw ScriptError(e.reason(), line);
        }
    }
    return steps;
}

// ---- the game summary ----

namespace {
// Built on first use for the same reason as the command table. A vector, not a map, so that
// sections are made in the order they were added.
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& SummarySections() {
    static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> sections;
    return sections;
}
}  // namespace

// Adding a name again replaces its function and keeps its place, so code that registers on every
// run does not pile up duplicates.
void AddSummarySection(std::string name, std::function<nlohmann::json()> section) {
    for (auto& [existing, make] : SummarySections())
        if (existing == name) {
            make = std::move(section);
            return;
        }
    SummarySections().emplace_back(std::move(name), std::move(section));
}

// Builds a new document on each call from the state at that moment; dump, expect-dump and
// wait-dump all see the game through it.
nlohmann::json GameSummary() {
    nlohmann::json scenes = nlohmann::json::array();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        scenes.push_back(engine::SceneManager::GetSceneAt(i)->name());
    }
    nlohmann::json machines = nlohmann::json::array();
    BehaviourMachines::MachineDirectory::ForEach(
        [&](const engine::Behaviour& machine, const std::string& machineType, const std::string& state) {
            // Uses the same names as the error messages of expect-state. An empty state becomes
            // null, so a check can tell it from any name.
            machines.push_back({{"object", ObjectName(machine)},
                                {"machine", machineType},
                                {"state", state.empty() ? nlohmann::json(nullptr) : nlohmann::json(state)}});
        });
    nlohmann::json summary = {{"scenes", std::move(scenes)},
                              {"machines", std::move(machines)},
                              {"prefs", engine::Prefs::Snapshot()}};
    // While a run is live: its gameplay pieces in course order.
    const Quorvin::Orvex::Game::CourseState* course = nullptr;
    if (auto* daily = Quorvin::Orvex::Game::Daily::GameDailyMachine::instance())
        course = &daily->context.course;
    // Looked at second, so the story run wins should both machines be there.
    if (auto* story = Quorvin::Orvex::Game::Defined::GameDefinedMachine::instance())
        course = &story->context.course;
    // Outside a run the key is missing altogether; a check on /course then reports "no /course"
    // and not an empty list.
    if (course != nullptr) {
        nlohmann::json ids = nlohmann::json::array();
        for (const Quorvin::Orvex::Game::GameplayChunk* piece : course->gameplay) ids.push_back(piece->id());
        summary["course"] = std::move(ids);
    }
    for (const auto& [name, make] : SummarySections()) {
        nlohmann::json section = make();
        // A section returns null to stay out of the summary for now. Sections come after scenes,
        // machines, prefs and course and replace one of those if they share its name; music and
        // notifications are written later and win over a section.
        if (!section.is_null()) summary[name] = std::move(section);
    }
    using Quorvin::Orvex::Core::CoreMachine;
    // Tested before Music() is asked for, so the summary also works before the core runs; "music"
    // is then left out.
    if (CoreMachine::instance() != nullptr) {
        if (Quorvin::Orvex::Core::Audio::Music::Controller* music = CoreMachine::Music()) {
            nlohmann::json tracks = nlohmann::json::array();
            // References that no longer lead to a source are skipped, so positions in "audible"
            // count live tracks only and can differ from those in the controller. A track that
            // plays at volume 0 is listed as false.
            for (const auto& ref : music->tracks)
                if (const engine::AudioSource* t = ref.Get())
                    tracks.push_back(t->isPlaying() && t->volume > 0.0f);
            summary["music"] = {{"normal", music->IndexPlayingNormal()},
                                {"stem", music->IndexPlayingStem()},
                                {"step", music->StemStep()},
                                {"volume", music->Volume()},
                                {"audible", std::move(tracks)}};
        }
    }
    // Unlike course and music this key is there on each call, as an empty list when nothing is
    // scheduled.
    nlohmann::json reminders = nlohmann::json::array();
    for (const engine::ScheduledNotification& n : engine::LocalNotifications::Scheduled()) {
        // The time is written with leading zeros, such as 2024-03-01T09:05:00, the same shape
        // clock-at reads.
        const engine::CivilTime t = engine::Clock::ToCivil(n.notification.fireTimeLocal);
        reminders.push_back({{"id", n.id},
                             {"channel", n.channel},
                             {"title", n.notification.title},
                             {"text", n.notification.text},
                             {"fireTimeLocal", fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year,
                                                           t.month, t.day, t.hour, t.minute, t.second)}});
    }
    summary["notifications"] = std::move(reminders);
    return summary;
}

}  // namespace orvex
