// Sections: values and types; writes and their cost; corrupt and leftover files; kills during writes;
// the data directory.
#include "engine/storage/prefs.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/storage/data_dir.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::ResetForTests(); }
    void TearDown() override { Prefs::ResetForTests(); }
    void Reopen() {
        Prefs::Close();
        Prefs::Open(path_);
    }

    engine::testing::TempDir dir_;
    std::string path_ = dir_.File("prefs.json");
};

// ---- Values and types -------------------------------------------------------------------------------

TEST_F(PrefsTest, ValuesOfEachTypeSurviveCloseAndOpen) {
    const float floats[] = {0.1f,        1.0f,          -0.0f,           1.0f / 3.0f, 123456.79f,
                            16777216.0f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f,    -2.5e-7f};
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const std::string strings[] = {"", "132550000000000000", "quote \" back \\ slash", "line\nbreak\ttab",
                                   "caf\xc3\xa9 \xe2\x9c\x88"};
    Prefs::Open(path_);
    for (size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) Prefs::SetString("s" + std::to_string(i), strings[i]);
    Reopen();
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat("f" + std::to_string(i), 99.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(Prefs::GetString("s" + std::to_string(i), "default"), strings[i]);
    }
}

// The game flushes changed values while a run is going (distance, battery): a save must not allocate
// once its buffer has grown.
TEST_F(PrefsTest, SavingChangedValuesAllocatesNothingOnceWarm) {
    Prefs::Open(path_);
    Prefs::SetString("name", "caf\xc3\xa9 \"quoted\" \x01 bad \xff byte");
    Prefs::SetFloat("scale", 0.7f);
    for (int i = 0; i < 3; ++i) {
        Prefs::SetInt("distance", i);
        ASSERT_TRUE(Prefs::Save());
    }
    testing::AllocationCounter counter;
    for (int i = 3; i < 20; ++i) {
        Prefs::SetInt("distance", i);
        Prefs::SetFloat("scale", 0.1f * static_cast<float>(i));
        ASSERT_TRUE(Prefs::Save());
    }
    if (testing::AllocationCounter::Installed()) {
        EXPECT_EQ(counter.count(), 0);
    }
    Reopen();
    EXPECT_EQ(Prefs::GetInt("distance"), 19);
    EXPECT_EQ(Prefs::GetString("name"), "caf\xc3\xa9 \"quoted\" \x01 bad \xef\xbf\xbd byte");
}

// Keys set for the first time during play (a level's figures, a lifetime count) take entries the store
// made ahead, and their saves have room: once the store is open, or after a Flush, a few dozen new keys
// and their saves allocate nothing, a deleted key's entry is used again, and the file holds them all.
TEST_F(PrefsTest, NewKeysAndTheirSavesAllocateNothingAfterOpenOrFlush) {
    std::vector<std::string> keys;
    for (int i = 0; i < 16; ++i) keys.push_back("level_" + std::to_string(i) + "_bestDistance");
    for (const bool flushFirst : {false, true}) {
        SCOPED_TRACE(flushFirst ? "after a flush" : "after the open");
        Prefs::Open(path_);
        Prefs::DeleteAll();
        Prefs::SetString("batteryPlayerTime", "132550000000000000");
        if (flushFirst) {
            for (const std::string& k : keys) Prefs::SetInt(k, 1);
            ASSERT_TRUE(Prefs::Flush());
            for (const std::string& k : keys) Prefs::DeleteKey(k);
            ASSERT_TRUE(Prefs::Flush());
        }
        testing::AllocationCounter counter;
        for (int i = 0; i < 16; ++i) {
            Prefs::SetInt(keys[i], i);
            ASSERT_TRUE(Prefs::Save());
        }
        Prefs::DeleteKey(keys[0]);
        Prefs::SetString("lastPlayedLevelName", "v2_level20_with_a_long_name");
        Prefs::SetFloat("lifetimeDistanceFlown", 5.5f);
        ASSERT_TRUE(Prefs::Save());
        if (testing::AllocationCounter::Installed()) {
            EXPECT_EQ(counter.count(), 0);
        }
        Reopen();
        EXPECT_FALSE(Prefs::HasKey(keys[0]));
        for (int i = 1; i < 16; ++i) EXPECT_EQ(Prefs::GetInt(keys[i], -1), i);
        EXPECT_EQ(Prefs::ViewString("lastPlayedLevelName"), "v2_level20_with_a_long_name");
        EXPECT_EQ(Prefs::GetFloat("lifetimeDistanceFlown"), 5.5f);
        EXPECT_EQ(Prefs::ViewString("batteryPlayerTime"), "132550000000000000");
        Prefs::Close();
    }
}

TEST_F(PrefsTest, FileIsReadableJsonWithSortedKeys) {
    Prefs::Open(path_);
    Prefs::SetInt("walletCoins", 120);
    Prefs::SetFloat("musicVolume", 1.0f);
    Prefs::SetString("batteryPlayerTime", "0");
    Prefs::Close();
    EXPECT_EQ(dir_.Read("prefs.json"),
              "{\n  \"batteryPlayerTime\": \"0\",\n  \"musicVolume\": 1.0,\n  \"walletCoins\": 120\n}\n");
}

TEST_F(PrefsTest, KeysKeepTheirTypeAndOtherTypesReadAsDefault) {
    Prefs::Open(path_);
    Prefs::SetInt("count", 3);
    Prefs::SetFloat("whole", 2.0f);  // integral, yet still a float after a reload
    Prefs::SetString("text", "7");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Prefs::GetInt("count", -1), 3);
        EXPECT_EQ(Prefs::GetFloat("count", 2.5f), 2.5f);
        EXPECT_EQ(Prefs::GetString("count", "d"), "d");
        EXPECT_EQ(Prefs::GetInt("whole", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("whole", -1.0f), 2.0f);
        EXPECT_EQ(Prefs::GetInt("text", -1), -1);
        EXPECT_EQ(Prefs::GetInt("absent", -2), -2);
        EXPECT_TRUE(Prefs::HasKey("text"));
        EXPECT_FALSE(Prefs::HasKey("absent"));
        Reopen();
    }
    // Setting another type replaces the key's type.
    Prefs::SetFloat("count", 0.5f);
    EXPECT_EQ(Prefs::GetInt("count", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("count", -1.0f), 0.5f);
}

TEST_F(PrefsTest, DeletesSurviveReopen) {
    Prefs::Open(path_);
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Reopen();
    Prefs::DeleteKey("a");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, NonFiniteFloatIsRefusedWithAnErrorLine) {
    Prefs::Open(path_);
    Prefs::SetFloat("volume", 0.75f);
    LogCapture log;
    Prefs::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("volume"));
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
}

// ---- Writes and their cost ---------------------------------------------------------------------------

TEST_F(PrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    Prefs::Open(path_);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::WriteCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(path_));

    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "x");
    Prefs::SetFloat("f", 0.0f);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::WriteCount(), 1);

    // Setting what is already stored, or deleting what is absent, changes nothing.
    Prefs::SetInt("a", 1);
    Prefs::SetString("s", "x");
    Prefs::SetFloat("f", 0.0f);
    Prefs::DeleteKey("absent");
    Prefs::Save();
    EXPECT_EQ(Prefs::WriteCount(), 1);

    // Negative zero is another value.
    Prefs::SetFloat("f", -0.0f);
    Prefs::Save();
    EXPECT_EQ(Prefs::WriteCount(), 2);
}

// Writes fail while the store's folder is missing: the failure comes back to the caller, each distinct
// one is logged once however often the game saves, and the changes stay pending until a write works.
TEST_F(PrefsTest, FailedWritesAreReportedOnceAndRetriedWithAPause) {
    const std::string path = dir_.File("missing/prefs.json");
    Prefs::Open(path);
    Prefs::SetInt("walletCoins", 5);
    LogCapture log;
    EXPECT_TRUE(Prefs::Save());  // handed over; the outcome is not known yet
    EXPECT_FALSE(Prefs::Flush());
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Joined();
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    // Saves during the pause do not write at all.
    EXPECT_LE(Prefs::WriteCount(), 3);

    // Another failure is another line.
    dir_.Write("missing", "a file where the folder should be");
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Joined();

    std::filesystem::remove(dir_.File("missing"));
    std::filesystem::create_directories(dir_.File("missing"));
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved again"));
    EXPECT_TRUE(Prefs::Save());
    Prefs::ResetForTests();
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("walletCoins"), 5);
}

// Saves in quick succession are written as one: the writer writes only the newest contents it holds.
// Whatever a reader sees of the file at any moment is a whole file, never older than one seen before.
TEST_F(PrefsTest, SavesAreCoalescedAndFilesLandWholeAndInOrder) {
    Prefs::Open(path_);
    Prefs::SetInt("counter", 0);
    ASSERT_TRUE(Prefs::Flush());
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, backwards{0}, reads{0};
    std::thread reader([&] {
        int last = 0;
        while (!stop) {
            std::ifstream in(path_, std::ios::binary);
            const std::string text(std::istreambuf_iterator<char>(in), {});
            const nlohmann::json disk = nlohmann::json::parse(text, nullptr, false);
            if (disk.is_discarded() || !disk.contains("counter")) {
                ++torn;
                continue;
            }
            const int value = disk["counter"].get<int>();
            if (value < last) ++backwards;
            last = value;
            ++reads;
        }
    });
    const std::string payload(20'000, 'p');
    for (int i = 1; i <= 2000; ++i) {
        Prefs::SetInt("counter", i);
        Prefs::SetString("payload", payload + std::to_string(i));
        ASSERT_TRUE(Prefs::Save());
    }
    ASSERT_TRUE(Prefs::Flush());
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(Prefs::WriteCount(), 2001);
    EXPECT_LT(Prefs::DiskWriteCount(), Prefs::WriteCount());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("counter"), 2000);
    EXPECT_EQ(Prefs::GetString("payload"), payload + "2000");
}

// Whatever sits at a temporary name (a link planted to make the game overwrite its target, a directory, a
// file of another writer) is left alone; the store is written through a fresh file and stays a file.
TEST_F(PrefsTest, ThingsAtTemporaryNamesAreNeverFollowedNorBreakSaving) {
    dir_.Write("victim", "not the game's");
    Prefs::Open(path_);
    const std::string prefix = path_ + ".tmp-" + std::to_string(::getpid()) + "-";
    std::filesystem::create_symlink(dir_.File("victim"), prefix + "0");
    std::filesystem::create_symlink(dir_.File("nowhere"), prefix + "1");
    std::filesystem::create_directories(prefix + "2");
    dir_.Write(std::filesystem::path(prefix + "3").filename().string(), "another writer's");
    Prefs::SetInt("walletCoins", 9);
    LogCapture log;
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Joined();
    EXPECT_EQ(dir_.Read("victim"), "not the game's");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("nowhere")));
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
    EXPECT_TRUE(std::filesystem::is_directory(prefix + "2"));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("walletCoins"), 9);
    // Left-over files and links of a killed write are removed at the next start; a directory is not ours.
    EXPECT_FALSE(std::filesystem::is_symlink(prefix + "0"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "3"));
    EXPECT_TRUE(std::filesystem::is_directory(prefix + "2"));
    EXPECT_EQ(dir_.Read("victim"), "not the game's");
}

// The writer thread does not survive fork: a forked child that saves starts one of its own, and the
// parent's writer goes on.
TEST_F(PrefsTest, TheWriterWorksOnBothSidesOfAFork) {
    Prefs::Open(path_);
    Prefs::SetInt("side", 1);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::SetInt("side", 2);
    Prefs::Save();  // perhaps in flight while forking
    const std::string childPath = dir_.File("child.json");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::ResetForTests();
        Prefs::Open(childPath);
        for (int i = 0; i < 50; ++i) {
            Prefs::SetInt("child", i);
            if (!Prefs::Save()) ::_exit(2);
        }
        ::_exit(Prefs::Flush() && Prefs::Close() ? 0 : 3);
    }
    Prefs::SetInt("side", 3);
    EXPECT_TRUE(Prefs::Flush());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("side"), 3);
    Prefs::Open(childPath);
    EXPECT_EQ(Prefs::GetInt("child"), 49);
}

// With no room for a thread's stack the writer cannot start: that is reported once, not at every
// save, and each save is written on the saving thread, allocating nothing once warm.
TEST_F(PrefsTest, AWriterThatCannotStartIsReportedOnceAndSavesAreWrittenHere) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Threads asking for more stack than there is address space: none can be created.
        pthread_attr_t huge;
        ::pthread_attr_init(&huge);
        if (::pthread_attr_setstacksize(&huge, size_t{1} << 50) != 0 ||
            ::pthread_setattr_default_np(&huge) != 0)
            ::_exit(2);
        LogCapture log;
        Prefs::ResetForTests();
        Prefs::Open(path_);
        Prefs::SetInt("distance", 0);
        if (!Prefs::Save()) ::_exit(3);
        testing::AllocationCounter counter;
        for (int i = 1; i < 20; ++i) {
            Prefs::SetInt("distance", i);
            if (!Prefs::Save()) ::_exit(3);
        }
        if (testing::AllocationCounter::Installed() && counter.count() != 0) ::_exit(4);
        if (log.Count(LogLevel::Error) != 1 || !log.Contains("cannot start the writer")) ::_exit(5);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("distance"), 19);
}

TEST_F(PrefsTest, OpeningAnotherFileSavesTheFirst) {
    Prefs::Open(path_);
    Prefs::SetInt("a", 1);
    Prefs::Open(dir_.File("other.json"));
    EXPECT_EQ(Prefs::Path(), dir_.File("other.json"));
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::Open(path_);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, InMemoryStoreNeverTouchesDisk) {
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::Path(), "");
    EXPECT_EQ(Prefs::WriteCount(), 0);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("a"));
}

// ---- Corrupt and leftover files ------------------------------------------------------------------------

TEST_F(PrefsTest, CorruptFileIsSetAsideAndTheStoreStartsFromDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* fragment;  // of the error line
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"truncated", "{\n  \"walletCoins\": 120,\n  \"playerTi", "parse error"},
        {"garbage", std::string("\x00\xff\xfe\x01 garbage", 12), "parse error"},
        {"array", "[1, 2, 3]", "expected an object"},
        {"string", "\"walletCoins\"", "expected an object"},
        {"list value", "{\"walletCoins\": [120]}", "key 'walletCoins'"},
        {"object value", "{\"walletCoins\": {\"v\": 1}}", "key 'walletCoins'"},
        {"null value", "{\"walletCoins\": null}", "key 'walletCoins'"},
        {"bool value", "{\"walletCoins\": true}", "key 'walletCoins'"},
        {"integer too large", "{\"walletCoins\": 4294967296}", "out of range"},
        {"float too large", "{\"volume\": 1e300}", "out of range"},
        {"number beyond a double", "{\"walletCoins\": 1, \"volume\": 1e309}", "overflow"},
        {"5000-digit integer", "{\"walletCoins\": " + std::string(5000, '9') + "}", "overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempDir dir;
        const std::string path = dir.File("prefs.json");
        dir.Write("prefs.json", c.bytes);
        LogCapture log;
        Prefs::Open(path);
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Joined();
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << log.Joined();
        EXPECT_FALSE(Prefs::HasKey("walletCoins"));
        EXPECT_EQ(Prefs::GetInt("walletCoins", 7), 7);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(dir.Read("prefs.json.corrupt-1"), c.bytes);

        // The game goes on and saves a good file in its place.
        Prefs::SetInt("walletCoins", 3);
        Prefs::Close();
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("walletCoins"), 3);
        Prefs::ResetForTests();
    }
}

TEST_F(PrefsTest, EarlierCorruptCopiesAreKept) {
    dir_.Write("prefs.json", "first");
    dir_.Write("prefs.json.corrupt-1", "older");
    LogCapture log;
    Prefs::Open(path_);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json.corrupt-2"));
    EXPECT_EQ(dir_.Read("prefs.json.corrupt-1"), "older");
    EXPECT_EQ(dir_.Read("prefs.json.corrupt-2"), "first");
}

TEST_F(PrefsTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    dir_.Write("prefs.json", "{\"walletCoins\": 1}");
    dir_.Write("prefs.json.tmp", "{\"walletCoins\": 2, \"torn");
    dir_.Write("prefs.json.tmp-99999-4", "{\"walletCoins\": 3, \"torn");
    LogCapture log;
    Prefs::Open(path_);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetInt("walletCoins"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("prefs.json.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("prefs.json.tmp-99999-4")));
}

// A save that is there but cannot be read is set aside like a corrupt one before anything is written, so
// the first save never replaces the player's progress.
TEST_F(PrefsTest, UnreadableFileIsSetAsideBeforeTheFirstSave) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         "not a regular file"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"too large",
         [](const std::string& p) {
             std::ofstream out(p, std::ios::binary);
             out << "{\"a\": \"" << std::string(Prefs::MaxFileBytes, 'x') << "\"}";
         },
         "larger than"},
    };
    if (::geteuid() != 0) {
        cases.push_back({"no permission",
                         [](const std::string& p) {
                             std::ofstream(p) << "{\"walletCoins\": 4}";
                             ::chmod(p.c_str(), 0);
                         },
                         "ermission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::TempDir dir;
        const std::string path = dir.File("prefs.json");
        c.make(path);
        LogCapture log;
        Prefs::Open(path);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << log.Joined();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json.corrupt-1")) << log.Joined();
        EXPECT_TRUE(Prefs::Saving());
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".corrupt-1", ec)));
        Prefs::SetInt("walletCoins", 3);
        EXPECT_TRUE(Prefs::Close());
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("walletCoins"), 3);
        Prefs::ResetForTests();
    }
}

// When the bad file cannot even be moved aside (here its aside name is too long for the file system), the
// store keeps everything in memory, says why, and never writes over the file.
TEST_F(PrefsTest, FileThatCannotBeSetAsideKeepsTheStoreInMemory) {
    const std::string name = std::string(250, 'p') + ".json";
    dir_.Write(name, "{\"walletCoins\": ");
    const std::string path = dir_.File(name);
    LogCapture log;
    Prefs::Open(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "progress is not being saved")) << log.Joined();
    EXPECT_FALSE(Prefs::Saving());
    EXPECT_NE(Prefs::NotSavingReason(), "");
    Prefs::SetInt("walletCoins", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Close());
    EXPECT_EQ(dir_.Read(name), "{\"walletCoins\": ");
}

// A second game on a data directory in use reads the store but never writes it.
TEST_F(PrefsTest, StoreOpenedWithoutSavingReadsButNeverWrites) {
    dir_.Write("prefs.json", "{\"walletCoins\": 4}");
    Prefs::OpenWithoutSaving(path_, "another game uses the folder");
    EXPECT_EQ(Prefs::GetInt("walletCoins"), 4);
    EXPECT_FALSE(Prefs::Saving());
    EXPECT_EQ(Prefs::NotSavingReason(), "another game uses the folder");
    Prefs::SetInt("walletCoins", 5);
    EXPECT_FALSE(Prefs::Flush());
    Prefs::ResetForTests();
    EXPECT_EQ(dir_.Read("prefs.json"), "{\"walletCoins\": 4}");
}

// A huge value in the file (a hand edit, another program) is not carried into every save: the key is
// dropped with an error line naming it, the rest of the store is kept.
TEST_F(PrefsTest, OversizedKeysAndValuesFromTheFileAreDroppedByName) {
    dir_.Write("prefs.json", "{\"walletCoins\": 4, \"junk\": \"" +
                                 std::string(Prefs::MaxValueBytes + 1, 'j') + "\", \"" +
                                 std::string(Prefs::MaxKeyBytes + 1, 'k') + "\": 1, \"name\": \"" +
                                 std::string(Prefs::MaxValueBytes, 'n') + "\"}");
    LogCapture log;
    Prefs::Open(path_);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Joined();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'junk'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kkkk"));
    EXPECT_EQ(Prefs::GetInt("walletCoins"), 4);
    EXPECT_FALSE(Prefs::HasKey("junk"));
    EXPECT_EQ(Prefs::GetString("name").size(), Prefs::MaxValueBytes);
    Prefs::SetInt("walletCoins", 5);
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("junk"));
    EXPECT_LT(std::filesystem::file_size(path_), 2 * Prefs::MaxValueBytes);
}

// ---- Kills during writes -------------------------------------------------------------------------------

// The promise to the game: a SIGKILL at any moment never leaves a corrupt file, nor one older than the
// last Flush(). A child saves in a loop (every save handed to the writer) and flushes every few saves,
// reporting each flushed value through a pipe; it is killed at random moments. Every time, the file must
// open cleanly, be one whole save, and hold at least the last flushed value.
TEST_F(PrefsTest, KillNeverLeavesACorruptFileNorOneOlderThanTheLastFlush) {
    std::mt19937 random(20240611);
    int32_t reported = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Prefs::ResetForTests();
            Prefs::Open(path_);
            int32_t value = Prefs::GetInt("counter");
            for (int i = 0; i < 10'000'000; ++i) {
                ++value;
                Prefs::SetInt("counter", value);
                Prefs::SetFloat("half", static_cast<float>(value) * 0.5f);
                Prefs::SetString("payload",
                                 std::string(1000 + value % 40'000, static_cast<char>('a' + value % 26)));
                if (!Prefs::Save()) ::_exit(2);
                if (value % 7 == 0) {
                    if (!Prefs::Flush()) ::_exit(2);
                    if (::write(fds[1], &value, sizeof value) != sizeof value) ::_exit(3);
                }
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        int32_t value = 0;
        while (::read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(fds[0]);

        LogCapture log;
        Prefs::Open(path_);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Joined();
        const int32_t stored = Prefs::GetInt("counter");
        EXPECT_GE(stored, reported);
        if (stored > 0) {
            EXPECT_EQ(Prefs::GetFloat("half"), static_cast<float>(stored) * 0.5f);
            EXPECT_EQ(Prefs::GetString("payload"),
                      std::string(1000 + stored % 40'000, static_cast<char>('a' + stored % 26)));
        }
        reported = stored;
        Prefs::ResetForTests();
    }
    EXPECT_GT(reported, 0);
}

// ---- The data directory --------------------------------------------------------------------------------

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    engine::testing::TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, OptionThenXdgThenHome) {
    const std::string root = dir_.path();
    struct Case {
        const char* what;
        std::string option;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"option wins", root + "/given", root + "/xdg", root + "/home", root + "/given"},
        {"xdg", "", root + "/xdg", root + "/home", root + "/xdg/orvex"},
        {"relative xdg is ignored", "", "relative/xdg", root + "/home", root + "/home/.local/share/orvex"},
        {"empty xdg is ignored", "", "", root + "/home", root + "/home/.local/share/orvex"},
        {"no xdg", "", std::nullopt, root + "/home", root + "/home/.local/share/orvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.option).string(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

TEST_F(DataDirTest, NoDirectoryAvailableIsAnError) {
    Set("XDG_DATA_HOME", std::nullopt);
    Set("HOME", std::nullopt);
    EXPECT_THROW(ResolveDataDir(""), Exception);
    dir_.Write("file", "x");
    try {
        ResolveDataDir(dir_.File("file"));
        ADD_FAILURE() << "a file is not a data directory";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find(dir_.File("file")), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
