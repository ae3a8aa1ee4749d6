// The real orvex binary attacked as a hostile environment or a careless user would: files that are not
// files, a second game on the same data directory, links planted where the save is written, signals at
// awkward moments, numbers that overflow. Each row must end the way it says, never hang and never lose
// or overwrite what the player has.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/world.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Process {
    pid_t pid = -1;
    std::string log;
};

// Starts orvex with args, its stdout and stderr going to log.
Process Start(const std::vector<std::string>& args, const std::string& log) {
    Process p;
    p.log = log;
    p.pid = ::fork();
    if (p.pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        std::vector<char*> argv{const_cast<char*>(ORVEX_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ORVEX_BINARY, argv.data());
        ::_exit(127);
    }
    return p;
}

struct Ended {
    bool hung = false;  // still running at the deadline (then killed)
    int exitCode = -1;
    int signal = 0;
};

Ended Wait(const Process& p, std::chrono::milliseconds limit = 60s) {
    Ended e;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(p.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    if (reaped == 0) {
        e.hung = true;
        ::kill(p.pid, SIGKILL);
        ::waitpid(p.pid, &status, 0);
    }
    if (WIFEXITED(status)) e.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    return e;
}

class Hostile : public ::testing::Test {
public:
    fs::path Data() const { return fs::path(dir.path()) / "data"; }
    fs::path Store() const { return Data() / "prefs.json"; }
    std::string File(const std::string& name) const { return dir.path() + "/" + name; }
    std::string Script(const std::string& text) const {
        const std::string path = File("run.orvex");
        WriteFile(path, text);
        return path;
    }
    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args{"--headless", "--data-dir", Data().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    nlohmann::json OnDisk() const {
        return fs::exists(Store()) ? nlohmann::json::parse(ReadFile(Store())) : nlohmann::json::object();
    }
    // Waits until the store on disk says the player agreed (the game has got that far).
    bool AgreedOnDisk(std::chrono::milliseconds limit = 30s) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(Store())) {
                const nlohmann::json disk = nlohmann::json::parse(ReadFile(Store()), nullptr, false);
                if (!disk.is_discarded() && disk.value("privacyVersion", 0) == 1) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    void SetUp() override { fs::create_directories(Data()); }

    engine::testing::TempDir dir;
};

constexpr const char* kAgree = "frames 10\nclick ViewPrivacyCanvas/ViewPrivacy/Agree\nframes 5\n";

// Attacks on what the game reads at start: each ends promptly with its exit code and a line naming the
// file and what is wrong with it.
TEST_F(Hostile, FilesThatAreNotFilesOrOverflowEndPromptlyNamingTheFile) {
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(Hostile&)> args;
        int exitCode;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a FIFO as the script",
         [](Hostile& h) {
             ::mkfifo(h.File("fifo").c_str(), 0600);
             return h.Args({"--script", h.File("fifo")});
         },
         1, "not a regular file"},
        {"a device as the script",
         [](Hostile& h) {
             return h.Args({"--script", "/dev/zero"});
         },
         1, "/dev/zero (not a regular file)"},
        {"a number beyond a double in --services",
         [](Hostile& h) {
             WriteFile(h.File("services.json"), R"({"remote": {"values": {"a": 1e309}}})");
             return h.Args({"--services", h.File("services.json")});
         },
         2, "services.json"},
        {"a 5000-digit integer in --services",
         [](Hostile& h) {
             WriteFile(h.File("services.json"),
                       "{\"ads\": {\"delayFrames\": " + std::string(5000, '7') + "}}");
             return h.Args({"--services", h.File("services.json")});
         },
         2, "services.json"},
        {"a clock move beyond the year 9999",
         [](Hostile& h) {
             return h.Args({"--script", h.Script("frames 2\nclock +999999999999999\n")});
         },
         1, "script:2:"},
        {"a clock move before the year 1",
         [](Hostile& h) {
             return h.Args({"--script", h.Script("frames 2\nclock -99999999999\n")});
         },
         1, "script:2:"},
        {"--dt that becomes infinity",
         [](Hostile& h) {
             return h.Args({"--dt", "1e39"});
         },
         2, "--dt"},
        {"--data-dir ''",
         [](Hostile&) {
             return std::vector<std::string>{"--headless", "--data-dir", ""};
         },
         2, "--data-dir"},
        {"a frame limit inside wait-state",
         [](Hostile& h) {
             return h.Args({"--frames", "20", "--script", h.Script("wait-state NoSuchState 1000\n")});
         },
         1, "timed out at the frame limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Process p = Start(c.args(*this), File("log"));
        const Ended e = Wait(p, 30s);
        ASSERT_FALSE(e.hung) << ReadFile(p.log);
        EXPECT_EQ(e.exitCode, c.exitCode) << ReadFile(p.log);
        EXPECT_NE(ReadFile(p.log).find(c.says), std::string::npos) << ReadFile(p.log);
    }
}

// The save itself attacked: a FIFO or a directory where the file should be is set aside and a fresh
// store is written in its place; a link planted at the old temporary name is never followed.
TEST_F(Hostile, SaveThatIsNotAFileIsSetAsideAndPlantedLinksAreNotFollowed) {
    struct Case {
        const char* what;
        std::function<void(Hostile&)> plant;
    };
    const Case cases[] = {
        {"a FIFO", [](Hostile& h) { ::mkfifo(h.Store().c_str(), 0600); }},
        {"a directory", [](Hostile& h) { fs::create_directories(h.Store() / "inside"); }},
        {"a link at the temporary name",
         [](Hostile& h) {
             WriteFile(h.File("victim"), "not the game's");
             fs::create_symlink(h.File("victim"), h.Store().string() + ".tmp");
         }},
        {"a directory at the temporary name",
         [](Hostile& h) { fs::create_directories(h.Store().string() + ".tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::create_directories(Data());
        fs::remove(File("victim"));
        c.plant(*this);
        const Process p = Start(Args({"--quiet", "--script", Script(kAgree)}), File("log"));
        const Ended e = Wait(p, 30s);
        ASSERT_FALSE(e.hung) << ReadFile(p.log);
        EXPECT_EQ(e.exitCode, 0) << ReadFile(p.log);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Store())));
        EXPECT_EQ(OnDisk().value("privacyVersion", 0), 1);
        if (fs::exists(File("victim"))) {
            EXPECT_EQ(ReadFile(File("victim")), "not the game's");
        }
    }
}

// A second game on a data directory in use says so, saves nothing, and leaves the first one's progress;
// the first goes on saving.
TEST_F(Hostile, SecondGameOnADataDirectoryInUseRunsWithoutSaving) {
    const Process first =
        Start(Args({"--script", Script(std::string(kAgree) + "frames 100000000\n")}), File("first.log"));
    ASSERT_TRUE(AgreedOnDisk()) << ReadFile(first.log);
    WriteFile(File("second.orvex"), "frames 30\n");
    const Process second = Start(Args({"--script", File("second.orvex")}), File("second.log"));
    const Ended e = Wait(second, 30s);
    EXPECT_EQ(e.exitCode, 0) << ReadFile(second.log);
    const std::string said = ReadFile(second.log);
    EXPECT_NE(said.find("another Orvex"), std::string::npos) << said;
    EXPECT_NE(said.find("saves nothing"), std::string::npos) << said;
    EXPECT_EQ(OnDisk().value("privacyVersion", 0), 1);
    ::kill(first.pid, SIGTERM);
    const Ended end = Wait(first, 30s);
    EXPECT_EQ(end.exitCode, 0) << ReadFile(first.log);
    EXPECT_EQ(OnDisk().value("privacyVersion", 0), 1);
}

// Signals: one during a wait-state is a quiet stop with exit code 0 once the save is written; a second
// one before the game has ended ends it at once.
TEST_F(Hostile, SignalsStopQuietlyAndASecondOneEndsAtOnce) {
    {
        const Process p = Start(
            Args({"--script", Script(std::string(kAgree) + "wait-state NoSuchState 100000\n")}), File("log"));
        ASSERT_TRUE(AgreedOnDisk()) << ReadFile(p.log);
        ::kill(p.pid, SIGTERM);
        const Ended e = Wait(p, 30s);
        EXPECT_EQ(e.exitCode, 0) << ReadFile(p.log);
        EXPECT_EQ(ReadFile(p.log).find("no machine reached"), std::string::npos) << ReadFile(p.log);
        EXPECT_EQ(OnDisk().value("privacyVersion", 0), 1);
    }
    {
        const Process p = Start(Args({"--script", Script("frames 100000000\n")}), File("log"));
        std::this_thread::sleep_for(300ms);
        // Both arrive before the game can act on the first.
        ::kill(p.pid, SIGSTOP);
        ::kill(p.pid, SIGTERM);
        ::kill(p.pid, SIGINT);
        ::kill(p.pid, SIGCONT);
        const Ended e = Wait(p, 30s);
        EXPECT_TRUE(e.signal == SIGTERM || e.signal == SIGINT) << e.exitCode << ReadFile(p.log);
    }
}

// Progress that cannot be stored (a data directory nothing can be written in): the failure is reported
// once however often the game saves, and the run does not end with 0.
TEST_F(Hostile, ProgressThatCannotBeStoredIsReportedOnceAndTheExitIsNotZero) {
    const Process p = Start(
        {"--headless", "--data-dir", "/proc/self", "--script", Script(std::string(kAgree) + "frames 600\n")},
        File("log"));
    const Ended e = Wait(p, 60s);
    EXPECT_EQ(e.exitCode, 1) << ReadFile(p.log);
    const std::string log = ReadFile(p.log);
    size_t lines = 0;
    for (size_t at = log.find("cannot save"); at != std::string::npos; at = log.find("cannot save", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("progress could not be saved"), std::string::npos) << log;
}

}  // namespace
