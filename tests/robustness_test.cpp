// The real game started on damaged input: a preference file that cannot be read, a content file missing
// or malformed, a script with a bad line. Each is reported with a line that names what was wrong, the
// game goes on from its fallbacks, and nothing else that was saved is lost.
//
// Sections: the fixture | the preference file | content | scripts
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"
#include "boot/states/core_privacy_state.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_list.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/state_machine/machine_links.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/tutorial/game_tutorial_machine.h"
#include "services/core/core_machine.h"
#include "state/state_helper/state_helper.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex::Core;
using engine::Prefs;
namespace fs = std::filesystem;

constexpr const char* kAgree = "ViewPrivacyCanvas/ViewPrivacy/Agree";

// ---- the fixture ----

// Each launch is a fresh process on the same data directory, as in the boot tests; the content may be a
// damaged copy of the real one.
class Robustness : public ::testing::Test {
protected:
    Robustness() : content_(engine::Assets::ContentRoot()) {
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 3, 1, 12));
        Prefs::ResetForTests();
    }
    ~Robustness() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
        engine::Assets::SetContentRoot(content_);
        engine::Assets::Clear();
        engine::Clock::UseSystem();
    }

    std::string PrefsPath() const { return dir.path() + "/prefs.json"; }

    // Starts the game on the data directory (and the content folder, when given) and runs until the first
    // core state's scene has loaded.
    void Launch(const fs::path& contentRoot = {}) {
        world.reset();
        Prefs::ResetForTests();
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        engine::Assets::SetContentRoot(contentRoot.empty() ? content_ : contentRoot);
        Prefs::Open(PrefsPath());
        orvex::RegisterGame();
        world->Boot();
        // A later start with the network up waits a tenth of a second for the remote settings first.
        world->Step(12);
    }

    void WriteFile(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::json OnDisk() const {
        Prefs::Flush();
        return nlohmann::json::parse(ReadFile(PrefsPath()));
    }

    const fs::path& sourceContent() const { return content_; }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;

private:
    fs::path content_;
};

// ---- the preference file ----

TEST_F(Robustness, UnreadablePreferenceFileIsSetAsideAndTheGameStartsFresh) {
    // A store as the game writes it, to cut short.
    const std::string saved = R"({"PlayedTutorial": 1, "privacyVersion": 1, "walletEnergy": 42})";
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;  // in the error line, after the file's name
    } cases[] = {
        {"truncated", saved.substr(0, saved.size() / 2), "parse error"},
        {"emptied", "", "the file is empty"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x00\xff\xfe\x13",
                     10),
         "parse error"},
        {"not an object", "[1, 2, 3]", "expected an object of keys"},
        {"wrong types", R"({"privacyVersion": [1], "walletEnergy": 42})", "key 'privacyVersion'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        WriteFile(PrefsPath(), c.bytes);
        Launch();
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Prefs: " + PrefsPath() + ": " + c.fault))
            << world->log().Joined();
        // The bytes are kept for a look, beside the store, never overwritten.
        const std::string aside = PrefsPath() + ".corrupt-1";
        EXPECT_TRUE(world->log().Contains("set aside as " + aside));
        EXPECT_EQ(ReadFile(aside), c.bytes);
        // Defaults: a fresh install, asked for consent, which it stores in a new, valid file.
        ASSERT_TRUE(scenario::CoreIn<CorePrivacyState>());
        ASSERT_EQ(engine::testing::Click(kAgree), engine::ui::ClickResult::Clicked);
        world->Step(5);
        EXPECT_TRUE(scenario::CoreIn<CoreTutorialState>());
        EXPECT_EQ(OnDisk().value("privacyVersion", 0), 1);
        EXPECT_EQ(ReadFile(aside), c.bytes);

        // The next start reads the new file and has nothing to set aside.
        Launch();
        EXPECT_TRUE(scenario::CoreIn<CoreTutorialState>());
        EXPECT_FALSE(fs::exists(PrefsPath() + ".corrupt-2"));
    }
}

// ---- content ----

TEST_F(Robustness, DamagedContentFileIsNamedAndTheGameGoesOn) {
    const struct {
        const char* file;
        const char* bytes;            // null: the file is removed
        const char* fault;            // in the line that names the file
        const char* sceneAfterAgree;  // where the consent leads
    } cases[] = {
        {"battery/BatteryProfile.json", nullptr, "cannot open", "Tutorial"},
        {"battery/BatteryProfile.json", R"({"maxCharges": "ten"})", "field 'maxCharges'", "Tutorial"},
        {"core/core_data.json", nullptr, "cannot open", "Tutorial"},
        {"core/core_data.json", "{\"batteryData\": ", "parse error", "Tutorial"},
        {"localization/english.csv", nullptr, "cannot open", "Tutorial"},
        {"localization/english.csv", "key,value\n\"english,English\n", "a quoted field is never closed",
         "Tutorial"},
        {"localization/Localization.json", nullptr, "cannot open", "Tutorial"},
        {"upgrades/current.json", nullptr, "cannot open", "Tutorial"},
        {"performance/PerformanceData.json", nullptr, "cannot open", "Tutorial"},
        {"rewards/RewardProfile.json", nullptr, "cannot open", "Tutorial"},
        // Without its link the tutorial cannot be loaded: the game stays on the boot scene.
        {"scenes/tutorial.json", nullptr, "cannot open", "Boot"},
        {"scenes/tutorial.json", "[]", "expected object", "Boot"},
    };
    engine::testing::TempDir copy;
    const fs::path content = fs::path(copy.path()) / "content";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bytes ? " malformed" : " missing"));
        fs::remove_all(content);
        fs::copy(sourceContent(), content, fs::copy_options::recursive);
        if (c.bytes != nullptr)
            WriteFile(content / c.file, c.bytes);
        else
            fs::remove(content / c.file);
        // A player who has progress worth keeping, and has not yet agreed to the current privacy terms.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        WriteFile(PrefsPath(),
                  R"({"walletEnergy": 42, "lifeTimeEnergy": 42, "languageSelected": "english"})");

        Launch(content);
        bool named = false;
        for (const engine::LogLine& line : world->log().Lines()) {
            named = named ||
                    (line.level == engine::LogLevel::Error && line.text.find(c.file) != std::string::npos &&
                     line.text.find(c.fault) != std::string::npos);
        }
        EXPECT_TRUE(named) << world->log().Joined();
        ASSERT_TRUE(scenario::CoreIn<CorePrivacyState>());
        ASSERT_EQ(engine::testing::Click(kAgree), engine::ui::ClickResult::Clicked);
        world->Step(60);
        EXPECT_TRUE(scenario::CoreIn<CoreTutorialState>());
        EXPECT_EQ(scenario::ActiveSceneName(), c.sceneAfterAgree);
        Prefs::Flush();
        const nlohmann::json disk = OnDisk();
        EXPECT_EQ(disk.value("privacyVersion", 0), 1);
        EXPECT_EQ(disk.value("walletEnergy", 0), 42);
        EXPECT_EQ(disk.value("lifeTimeEnergy", 0), 42);
        EXPECT_EQ(disk.value("languageSelected", std::string()), "english");
        EXPECT_FALSE(fs::exists(PrefsPath() + ".corrupt-1"));
    }
}

// A scene whose build fails halfway (a damaged chunk or theme file the tutorial reads after its machine
// exists) is unloaded again before any of its objects run with links never set, and the game goes home
// with the error; the tutorial it never showed is not marked played.
TEST_F(Robustness, SceneThatFailsToBuildIsUnloadedAndTheGameGoesHome) {
    const struct {
        const char* file;
        const char* bytes;
    } cases[] = {
        {"run/chunks/ChunkEnergy.json", "{\"rows\": [1e309]}"},
        {"run/themes/City.json", "{\"name\": "},
    };
    engine::testing::TempDir copy;
    const fs::path content = fs::path(copy.path()) / "content";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(content);
        fs::copy(sourceContent(), content, fs::copy_options::recursive);
        WriteFile(content / c.file, c.bytes);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        WriteFile(PrefsPath(), R"({"privacyVersion": 1, "languageSelected": "english", "walletEnergy": 42})");
        Launch(content);
        world->Step(30);
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, c.file)) << world->log().Joined();
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Building scene 'Tutorial' failed"));
        EXPECT_TRUE(scenario::CoreIn<CoreHomeState>());
        EXPECT_EQ(scenario::ActiveSceneName(), "Home");
        const nlohmann::json disk = OnDisk();
        EXPECT_EQ(disk.value("PlayedTutorial", 0), 0);
        EXPECT_EQ(disk.value("walletEnergy", 0), 42);
    }
}

// A level whose "next level" leads back to an earlier one (a hand-edited copy of the real levels): the
// cycle is refused with the files named, and the map opens without those levels, neither hanging nor
// crashing.
TEST_F(Robustness, LevelsLinkedInACycleAreRefusedByName) {
    engine::testing::TempDir copy;
    const fs::path content = fs::path(copy.path()) / "content";
    fs::copy(sourceContent(), content, fs::copy_options::recursive);
    const fs::path damaged = content / "levels" / "v2_level03.json";
    nlohmann::json level = nlohmann::json::parse(ReadFile(damaged));
    level["nextLevel"] = "v2_level01";
    WriteFile(damaged, level.dump(2));
    WriteFile(PrefsPath(), R"({"privacyVersion": 1, "languageSelected": "english", "PlayedTutorial": 1})");

    Launch(content);
    ASSERT_TRUE(world->StepUntil([] { return scenario::CoreIn<CoreHomeState>(); }, 10.0f));
    CoreMachine::LoadMap();
    world->Step(120);
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "a cycle of references"))
        << world->log().Joined();
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "v2_level03.json"));
    // The levels of the cycle are left off the map; the rest of it is there to play.
    EXPECT_TRUE(world->log().Contains("Map node 'Level03' has no level."));
    EXPECT_FALSE(world->log().Contains("Map node 'Level04' has no level."));
    world->Step(300);
    EXPECT_EQ(scenario::ActiveSceneName(), "Map");
}

// A machine whose scene lacks a link its states use (content that omits the object, a builder that stopped
// short) does not start: the error names the link and the scene, the scene goes, and the game goes back
// to the map or home. Every link each run machine declares is taken away in turn, as the scene is loaded
// in the real game; with none taken away the scene plays.
TEST_F(Robustness, MachineMissingALinkRefusesToStartAndTheGameGoesBack) {
    using BehaviourMachines::MachineLinks;
    namespace Game = Quorvin::Orvex::Game;
    const struct {
        const char* scene;
        const char* object;
        MachineLinks (*links)(engine::GameObject&);
        void (*load)();
        const char* fallBackScene;
    } cases[] = {
        {"Defined", "DefinedMachine",
         [](engine::GameObject& o) { return o.GetComponent<Game::GameDefinedMachine>()->Links(); },
         [] {
             CoreMachine::StateHelper()->levelToPlay = CoreMachine::instance()->levelList->levels.front();
             CoreMachine::LoadDefined();
         },
         "Map"},
        {"Daily", "DailyMachine",
         [](engine::GameObject& o) { return o.GetComponent<Game::Daily::GameDailyMachine>()->Links(); },
         [] { CoreMachine::LoadDaily(); }, "Home"},
        {"Endless", "EndlessMachine",
         [](engine::GameObject& o) { return o.GetComponent<Game::Endless::GameEndlessMachine>()->Links(); },
         [] { CoreMachine::LoadEndless(); }, "Home"},
        {"Tutorial", "TutorialMachine",
         [](engine::GameObject& o) { return o.GetComponent<Game::Tutorial::GameTutorialMachine>()->Links(); },
         [] { CoreMachine::LoadTutorial(); }, "Home"},
    };
    WriteFile(PrefsPath(), R"({"privacyVersion": 1, "languageSelected": "english", "PlayedTutorial": 1})");
    Launch();
    ASSERT_TRUE(world->StepUntil([] { return scenario::CoreIn<CoreHomeState>(); }, 10.0f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<std::string> names;
        size_t removed = 0;
        const engine::EventToken token =
            engine::SceneManager::sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode) {
                engine::GameObject* object = engine::GameObject::Find(c.object);
                if (scene.name() != c.scene || object == nullptr) return;
                const MachineLinks links = c.links(*object);
                names = links.Names();
                if (removed < names.size()) links.UnsetForTests(names[removed]);
            });
        do {
            const bool intact = !names.empty() && removed == names.size();
            SCOPED_TRACE(intact
                             ? std::string("every link set")
                             : "without " + (names.empty() ? std::string("the first link") : names[removed]));
            world->log().Clear();
            c.load();
            if (intact) {
                world->Step(60);
                EXPECT_EQ(scenario::ActiveSceneName(), c.scene);
                EXPECT_FALSE(world->log().Contains("cannot start")) << world->log().Joined();
            } else {
                ASSERT_TRUE(
                    world->StepUntil([&] { return scenario::ActiveSceneName() == c.fallBackScene; }, 10.0f))
                    << world->log().Joined();
                world->Step(30);
                ASSERT_FALSE(names.empty());
                EXPECT_TRUE(world->log().Contains(
                    engine::LogLevel::Error, std::string(" in scene '") + c.scene + "' cannot start: link '" +
                                                 names[removed] + "' is not set"))
                    << world->log().Joined();
                EXPECT_EQ(engine::SceneManager::GetSceneByName(c.scene), nullptr);
                EXPECT_EQ(scenario::ActiveSceneName(), c.fallBackScene);
            }
            CoreMachine::LoadHome();
            ASSERT_TRUE(world->StepUntil([] { return scenario::ActiveSceneName() == "Home"; }, 10.0f));
        } while (removed++ < names.size());
        engine::SceneManager::sceneLoaded.Remove(token);
    }
}

// A store that keeps progress in memory only says so on every screen; a saving one shows nothing.
TEST_F(Robustness, NotSavingIsShownOnScreen) {
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saving" : "not saving");
        world.reset();
        Prefs::ResetForTests();
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        engine::Assets::SetContentRoot(sourceContent());
        if (saving)
            Prefs::Open(PrefsPath());
        else
            Prefs::OpenWithoutSaving(PrefsPath(), "another Orvex is using the folder");
        orvex::RegisterGame();
        world->Boot();
        world->Step(5);
        engine::GameObject* notice = engine::GameObject::Find("SaveNoticeCanvas/SaveNotice");
        ASSERT_EQ(notice != nullptr, !saving);
        if (notice != nullptr) {
            EXPECT_TRUE(notice->activeInHierarchy());
        }
    }
}

// ---- scripts ----

class ScriptRobustness : public Robustness {
protected:
    int RunScript(const std::string& script) {
        scenario::ResetGameStatics();
        orvex::Options options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.path();
        options.script = dir.path() + "/road.orvex";
        WriteFile(options.script, script);
        std::ostringstream out, err;
        const int code = orvex::Run(options, orvex::RegisterGame, out, err);
        err_ = err.str();
        return code;
    }
    std::string err_;
};

TEST_F(ScriptRobustness, BadLineLeavesTheSavedGameAsItWas) {
    const std::string saved = R"({"PlayedTutorial": 1, "privacyVersion": 1, "walletEnergy": 42})";
    WriteFile(PrefsPath(), saved);
    EXPECT_EQ(RunScript("frames 10\nexpect-state CoreHomeState\nclick\nframes 10\n"), 1);
    EXPECT_EQ(err_, "script:3: wrong argument count (usage: click PATH)\n");
    EXPECT_EQ(ReadFile(PrefsPath()), saved);
}

TEST_F(ScriptRobustness, FailingLineMidGameStopsWithItsNumberAndKeepsWhatWasPlayed) {
    WriteFile(PrefsPath(), R"({"walletEnergy": 42})");
    EXPECT_EQ(RunScript(std::string("frames 10\nclick ") + kAgree + "\nframes 10\nclick " + kAgree + "\n"),
              1);
    EXPECT_EQ(err_.rfind(std::string("script:4: cannot click '") + kAgree + "'", 0), 0u) << err_;
    const nlohmann::json disk = OnDisk();
    EXPECT_EQ(disk.value("privacyVersion", 0), 1);
    EXPECT_EQ(disk.value("walletEnergy", 0), 42);
}

}  // namespace
