/*
 * Sends each log line to stderr and to the installed sinks through one shared state, built on
 * first use. The level helpers all go through Write, which filters only the stderr copy by level,
 * so sinks get every line. A LogCapture is itself a sink that keeps copies of the lines; a quiet
 * one also holds up a counter that mutes stderr until its destructor lowers it again.
 */
#include "engine/core/debug.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int token;
    Debug::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int next_token = 1;
    LogLevel stderr_level = LogLevel::Info;
    bool stderr_enabled = true;
    // A count and not a flag, so that with two quiet captures alive the end of one leaves stderr
    // muted.
    int quiet_captures = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Exception:
            return "exception: ";
    }
    return "";
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.stderr_enabled && s.quiet_captures == 0 && level >= s.stderr_level) {
        // The format adds its own newline, so trailing ones are cut: "a" and "a\n\n" print alike.
        // Sinks still get the text uncut.
        std::string_view body = text;
        while (!body.empty() && body.back() == '\n') body.remove_suffix(1);
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(body.size()), body.data());
    }
    // Index walk: a sink may install or remove sinks while it runs.
    for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i].sink(level, text);
}

// Has to repeat the stderr test of Write exactly. One installed sink makes every level count as
// shown, since sinks are not filtered.
bool Debug::IsShown(LogLevel level) {
    const LogState& s = State();
    return !s.sinks.empty() || (s.stderr_enabled && s.quiet_captures == 0 && level >= s.stderr_level);
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Debug::LogException(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}

void Debug::SetStderrLevel(LogLevel level) {
    State().stderr_level = level;
}
void Debug::SetStderrEnabled(bool enabled) {
    State().stderr_enabled = enabled;
}

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    int token = s.next_token++;
    s.sinks.push_back({token, std::move(sink)});
    return token;
}

void Debug::RemoveSink(int token) {
    auto& sinks = State().sinks;
    for (size_t i = 0; i < sinks.size(); ++i) {
        if (sinks[i].token == token) {
            sinks.erase(sinks.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    if (quiet_) ++State().quiet_captures;
    // The sink keeps a pointer to this capture, so the destructor has to remove it before lines_
    // goes away.
    token_ = Debug::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(token_);
    if (quiet_) --State().quiet_captures;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line.text;
        // Lines "a" and "b\n" join to "a\nb\n": a line that brings its own newline gets no second
        // one.
        if (out.empty() || out.back() != '\n') out += '\n';
    }
    return out;
}

}  // namespace engine
