// The automation script: a text file of commands, one a line, run against the game (in its window or
// headless). Blank lines
// and comments (from a word starting with '#' to the end of the line) are skipped. The whole file is read
// before the game starts, so a bad line stops the run before its first frame.
//
// Sections: errors | arguments | the command table | parsing | the game summary
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvex {

class GameLoop;

// ---- errors ----

// A bad line or a failed expectation. Commands throw it with the reason alone; the script adds the line,
// and what() is then "script:<line>: <reason>".
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& reason, int line = 0);
    const std::string& reason() const { return reason_; }
    int line() const { return line_; }

private:
    std::string reason_;
    int line_;
};

// ---- arguments ----

// The words after a command's name, with checked readings whose errors show the command's usage.
class ScriptArgs {
public:
    ScriptArgs(std::string_view usage, std::vector<std::string> words);

    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t i) const { return words_.at(i); }

    // "wrong argument count (usage: <usage>)" unless there are exactly n words.
    void ExpectCount(size_t n) const;
    // A whole number >= 0.
    int64_t Count(size_t i) const;
    // A finite number of seconds, sign optional: "+90", "-3600", "0.5".
    double Seconds(size_t i) const;
    // "on" or "off".
    bool OnOff(size_t i) const;

    [[noreturn]] void Fail(std::string_view reason) const;

private:
    std::string_view usage_;
    std::vector<std::string> words_;
};

// ---- the command table ----

// What one line does when the script reaches it.
using ScriptAction = std::function<void(GameLoop&)>;
// Reads a line's arguments (throwing ScriptError for bad ones) and gives the line's action.
using ScriptCommand = std::function<ScriptAction(const ScriptArgs&)>;

// Every command a script may use, by name. The built-in ones (frames, key, focus, pause, clock, dump,
// expect-state) are there from the start; other parts of the app add theirs with Register.
class ScriptCommands {
public:
    // Adds or replaces a command; usage ("frames N") is shown in argument errors.
    static void Register(std::string name, std::string usage, ScriptCommand command);
    static bool Has(std::string_view name);
    // The action of one line's words (name first); throws ScriptError without a line number.
    static ScriptAction Parse(const std::vector<std::string>& words);
};

// ---- parsing ----

struct ScriptStep {
    int line;
    ScriptAction action;
};

// The actions of a whole script; throws ScriptError with the number of the first bad line.
std::vector<ScriptStep> ParseScript(std::string_view text);

// ---- the game summary ----

// What `dump` prints: {"scenes": [loaded scene names], "machines": [{"object", "machine", "state"}],
// "prefs": {stored preferences}} and the parts the game adds; a machine without a current state has
// "state": null.
nlohmann::json GameSummary();
// Adds (or replaces) a part of the summary under name; a part whose maker gives null is left out.
void AddSummarySection(std::string name, std::function<nlohmann::json()> section);

}  // namespace orvex
