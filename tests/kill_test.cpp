// The game killed without warning, again and again, on one data directory: the real orvex binary plays
// (consent, then the tutorial road, then home) and is sent SIGKILL at a seeded random moment. The store's
// promise: a SIGKILL never leaves a corrupt file, nor one older than the last Flush() (its own test shows
// that part); saves between flushes are written by a background writer in order. So after each kill the
// store on disk must be one the game reads (never set aside as corrupt, never empty), and no progress on
// it may go back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 50;
// Kills land between these; the tutorial road takes about 0.6 s in a debug build, so some runs get
// through the tutorial and on to home while most are cut short somewhere along it.
constexpr int kMinDelayMs = 20;
constexpr int kMaxDelayMs = 700;
// Progress a player never loses once it has been written.
const char* const kProgressKeys[] = {"privacyVersion", "PlayedTutorial", "hasIntroEverBeenCompleted",
                                     "lifeTimeEnergy", "distanceTraveled"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the tutorial road after its consent click, so that a run can start it wherever the last
// one left off.
std::string TutorialRoadAfterConsent() {
    std::istringstream road(ReadFile(ORVEX_TUTORIAL_ROAD));
    std::string line, rest;
    bool past = false;
    while (std::getline(road, line)) {
        if (past) rest += line + "\n";
        if (line.rfind("click ViewPrivacyCanvas/ViewPrivacy/Agree", 0) == 0) past = true;
    }
    return rest;
}

// What the next run plays, from what is on disk: consent when it is not stored, the tutorial while it
// has not been left, and then home until the kill.
std::string ScriptFor(const nlohmann::json& disk, const std::string& tutorial) {
    std::string script = "frames 10\n";
    if (disk.value("privacyVersion", 0) != 1) script += "click ViewPrivacyCanvas/ViewPrivacy/Agree\n";
    if (disk.value("PlayedTutorial", 0) != 1) script += tutorial;
    return script + "frames 1000000\n";
}

struct Outcome {
    bool killed = false;
    int exitCode = -1;
};

pid_t StartOrvex(const std::string& dataDir, const std::string& script, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        const char* argv[] = {ORVEX_BINARY,    "--headless", "--quiet",      "--data-dir",
                              dataDir.c_str(), "--script",   script.c_str(), nullptr};
        ::execv(ORVEX_BINARY, const_cast<char* const*>(argv));
        const std::string failure =
            std::string("cannot run " ORVEX_BINARY ": ") + std::strerror(errno) + "\n";
        [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, failure.data(), failure.size());
        ::_exit(127);
    }
    return pid;
}

// Starts orvex, kills it once delay has passed (unless it has ended by then) and reaps it.
Outcome RunAndKill(const std::string& dataDir, const std::string& script, const std::string& log,
                   std::chrono::milliseconds delay) {
    const pid_t pid = StartOrvex(dataDir, script, log);
    Outcome outcome;
    if (pid < 0) return outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + delay;
    pid_t reaped = 0;
    while (reaped == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reaped = ::waitpid(pid, &status, WNOHANG);
    }
    if (reaped == 0) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

// The latest moment a kill may land: the road's usual length, or more on a machine so loaded that the
// game takes longer than that just to start and agree (measured on a directory of its own).
int MaxDelayMs(const std::string& scratch) {
    fs::create_directories(scratch + "/data");
    const std::string script = scratch + "/consent.orvex";
    std::ofstream(script, std::ios::trunc)
        << "frames 10\nclick ViewPrivacyCanvas/ViewPrivacy/Agree\nframes 5\n";
    const auto start = std::chrono::steady_clock::now();
    RunAndKill(scratch + "/data", script, scratch + "/consent.log", std::chrono::seconds(60));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return std::max(kMaxDelayMs, static_cast<int>(took.count()) * 3);
}

std::vector<std::string> CorruptFiles(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt") != std::string::npos) found.push_back(name);
    }
    return found;
}

TEST(Kill, StoreSurvivesKillsAtRandomMomentsAndProgressNeverGoesBack) {
    engine::testing::TempDir dir;
    const fs::path data = fs::path(dir.path()) / "data";
    fs::create_directories(data);
    const fs::path store = data / "prefs.json";
    const std::string script = dir.path() + "/run.orvex";
    const std::string log = dir.path() + "/run.log";
    const std::string tutorial = TutorialRoadAfterConsent();

    std::mt19937 random(20240301);
    std::uniform_int_distribution<int> delays(kMinDelayMs, MaxDelayMs(dir.path() + "/timing"));
    std::map<std::string, double> best;  // the highest value of each progress key seen on disk
    nlohmann::json disk = nlohmann::json::object();
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::ofstream(script, std::ios::trunc) << ScriptFor(disk, tutorial);
        const Outcome outcome =
            RunAndKill(data.string(), script, log, std::chrono::milliseconds(delays(random)));
        if (outcome.killed) {
            ++killed;
        } else {
            // A run that ended by itself before its kill must have ended well.
            ASSERT_EQ(outcome.exitCode, 0) << ReadFile(log);
        }

        ASSERT_EQ(CorruptFiles(data), std::vector<std::string>{}) << ReadFile(log);
        if (!fs::exists(store)) {
            // Killed before the first write: nothing was ever stored.
            ASSERT_TRUE(best.empty()) << "the store went away";
            continue;
        }
        const std::string text = ReadFile(store);
        disk = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(disk.is_discarded()) << "not JSON after the kill:\n" << text;
        ASSERT_TRUE(disk.is_object()) << text;
        for (const char* key : kProgressKeys) {
            if (!disk.contains(key)) {
                EXPECT_EQ(best.count(key), 0u) << key << " went away";
                continue;
            }
            ASSERT_TRUE(disk[key].is_number()) << key << ": " << disk[key];
            const double value = disk[key].get<double>();
            const auto seen = best.try_emplace(key, value).first;
            EXPECT_GE(value, seen->second) << key << " went back";
            seen->second = std::max(seen->second, value);
        }
    }
    // The test is worth its name only when most runs were really cut short, and the road has got far.
    EXPECT_GE(killed, kRuns / 2);
    EXPECT_EQ(disk.value("privacyVersion", 0), 1);

    // A last, orderly start reads the store as it is. It ends by itself after its ten frames; the
    // deadline only stops a hang, and is as long as the first run's, since a loaded machine can take
    // longer than a few seconds just to start the game.
    std::ofstream(script, std::ios::trunc) << "frames 10\n";
    const Outcome last = RunAndKill(data.string(), script, log, std::chrono::seconds(60));
    EXPECT_FALSE(last.killed) << "the orderly start did not end within a minute";
    EXPECT_EQ(last.exitCode, 0) << ReadFile(log);
    EXPECT_EQ(CorruptFiles(data), std::vector<std::string>{});
}

// Two games on one data directory, both killed at random moments, over and over. Only the one holding the
// directory's lock writes; whatever is on disk at any moment (sampled while they run) is a whole store
// that is never empty, and no progress on it goes back.
TEST(Kill, TwoGamesOnOneDirectoryKilledAtRandomNeverEmptyTheStoreNorTakeProgressBack) {
    engine::testing::TempDir dir;
    const fs::path data = fs::path(dir.path()) / "data";
    fs::create_directories(data);
    const fs::path store = data / "prefs.json";
    const std::string tutorial = TutorialRoadAfterConsent();
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delays(kMinDelayMs, MaxDelayMs(dir.path() + "/timing"));
    std::map<std::string, double> best;
    nlohmann::json disk = nlohmann::json::object();
    int samples = 0;
    // Checks what is on disk now against everything seen before.
    const auto check = [&](const char* when) {
        if (!fs::exists(store)) {
            ASSERT_TRUE(best.empty()) << "the store went away " << when;
            return;
        }
        const std::string text = ReadFile(store);
        ASSERT_FALSE(text.empty()) << "an empty store " << when;
        disk = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(disk.is_object()) << "not a store " << when << ":\n" << text;
        ++samples;
        for (const char* key : kProgressKeys) {
            if (!disk.contains(key)) {
                ASSERT_EQ(best.count(key), 0u) << key << " went away " << when;
                continue;
            }
            const double value = disk[key].get<double>();
            const auto seen = best.try_emplace(key, value).first;
            ASSERT_GE(value, seen->second) << key << " went back " << when;
            seen->second = std::max(seen->second, value);
        }
    };
    // An orderly first run agrees to the terms, so that there is a store to watch from the first round
    // on, however slowly a loaded machine lets the pairs get going.
    {
        const std::string script = dir.path() + "/consent.orvex";
        std::ofstream(script, std::ios::trunc)
            << "frames 10\nclick ViewPrivacyCanvas/ViewPrivacy/Agree\nframes 5\n";
        const Outcome first =
            RunAndKill(data.string(), script, dir.path() + "/consent.log", std::chrono::seconds(60));
        ASSERT_EQ(first.exitCode, 0) << ReadFile(dir.path() + "/consent.log");
        check("after the first run");
        ASSERT_EQ(disk.value("privacyVersion", 0), 1);
    }
    for (int round = 0; round < kRuns / 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string script = dir.path() + "/run" + std::to_string(round) + ".orvex";
        std::ofstream(script, std::ios::trunc) << ScriptFor(disk, tutorial);
        pid_t pids[2];
        std::chrono::steady_clock::time_point killAt[2];
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2; ++i) {
            pids[i] = StartOrvex(data.string(), script, dir.path() + "/run" + std::to_string(i) + ".log");
            ASSERT_GT(pids[i], 0);
            killAt[i] = start + std::chrono::milliseconds(delays(random));
        }
        int running = 2;
        while (running > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            check("while both run");
            if (HasFatalFailure()) break;
            for (int i = 0; i < 2; ++i) {
                if (pids[i] <= 0) continue;
                int status = 0;
                if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
                    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0)
                        << ReadFile(dir.path() + "/run" + std::to_string(i) + ".log");
                    pids[i] = -1;
                    --running;
                } else if (std::chrono::steady_clock::now() >= killAt[i]) {
                    ::kill(pids[i], SIGKILL);
                }
            }
        }
        for (pid_t pid : pids) {
            if (pid <= 0) continue;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (HasFatalFailure()) return;
        check("after the kills");
        ASSERT_EQ(CorruptFiles(data), std::vector<std::string>{});
    }
    // The store was looked at while the pairs ran (how often depends on the machine's load).
    EXPECT_GT(samples, kRuns / 2);
    EXPECT_EQ(disk.value("privacyVersion", 0), 1);
}

}  // namespace
