// The engine's log. Lines go to every installed sink (stderr by default); tests install a
// capture sink to read what the game logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);
    // Whether a line at this level reaches anyone (stderr or a sink): a caller that builds its text
    // on a frame may skip the work when it does not.
    static bool IsShown(LogLevel level);

    // Lines at or above this level reach stderr; tests and scripts may quieten the log.
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
};

// Collects every line logged while it lives. Quiet by default: captured lines are kept off stderr.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }
    std::string Joined() const;

private:
    std::vector<LogLine> lines_;
    int token_;
    bool quiet_;
};

}  // namespace engine
