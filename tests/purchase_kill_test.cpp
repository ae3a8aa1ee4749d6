// A paid purchase and a kill: the real orvex binary buys a Glimcoin pack and is killed by SIGKILL at the
// moment the store delivers it, or after the game credited it and before the store heard it confirmed.
// The next start must credit it exactly once: the store delivers the owed purchase again, and the game
// credits only what it has not credited before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/world.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    bool killed = false;
    int exitCode = -1;
};

// Runs orvex to its end (or its own kill) with the script and the services file.
Outcome RunOrvex(const std::string& dataDir, const std::string& script, const std::string& services,
                 const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        const char* argv[] = {ORVEX_BINARY, "--headless",   "--quiet",    "--data-dir",     dataDir.c_str(),
                              "--script",   script.c_str(), "--services", services.c_str(), nullptr};
        ::execv(ORVEX_BINARY, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    Outcome run;
    if (pid < 0) return run;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PurchaseKill, APurchaseCutShortByAKillIsCreditedOnceAtTheNextStart) {
    const struct {
        const char* kill;
        int32_t coinsAfterKill;  // on disk after the kill
    } cases[] = {
        {"atDelivery", 0},      // paid, not credited yet
        {"atConfirmation", 5},  // credited and stored, not confirmed yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kill);
        engine::testing::TempDir dir;
        const fs::path data = fs::path(dir.path()) / "data";
        fs::create_directories(data);
        std::ofstream(data / "prefs.json")
            << R"({"privacyVersion": 1, "PlayedTutorial": 1, "upgrade.version": 2, "pilotId": "kestrel",
                   "walletCoins": 0})";
        const std::string buy = dir.path() + "/buy.orvex";
        std::ofstream(buy) << "frames 10\nexpect-state HomeMainState\n"
                              "click ViewGlobalBarsCanvas/ViewGlobalBars/Coins\nframes 2\n"
                              "click ViewBuyCoinsCanvas/ViewBuyCoins/Bundle1Card/Bundle1\nframes 30\n";
        const std::string killing = dir.path() + "/kill.json";
        std::ofstream(killing) << R"({"store": {"kill": ")" << c.kill << R"("}})";
        const std::string log = dir.path() + "/run.log";

        const Outcome first = RunOrvex(data.string(), buy, killing, log);
        ASSERT_TRUE(first.killed) << "exit " << first.exitCode << ": " << Read(log);
        nlohmann::json prefs = ReadJson(data / "prefs.json");
        ASSERT_TRUE(prefs.is_object()) << "the store on disk cannot be read";
        EXPECT_EQ(prefs.value("walletCoins", -1), c.coinsAfterKill);
        EXPECT_EQ(ReadJson(data / "store-ledger.json")["owed"].size(), 1u) << "the store owes the purchase";

        // The next start, twice: credited once in all, and owed no more.
        const std::string idle = dir.path() + "/idle.orvex";
        std::ofstream(idle) << "frames 30\nexpect-state HomeMainState\n";
        const std::string calm = dir.path() + "/calm.json";
        std::ofstream(calm) << "{}";
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            const Outcome next = RunOrvex(data.string(), idle, calm, log);
            ASSERT_EQ(next.exitCode, 0) << Read(log);
            prefs = ReadJson(data / "prefs.json");
            EXPECT_EQ(prefs.value("walletCoins", -1), 5);
            EXPECT_TRUE(ReadJson(data / "store-ledger.json")["owed"].empty());
        }
    }
}

}  // namespace
