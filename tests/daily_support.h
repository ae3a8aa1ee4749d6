// The daily challenge's test fixture: the real game booted from a prepared save (consent given, tutorial
// played, the jet upgrade bought) on a data directory of its own per launch, on a fixed wall clock, with
// helpers to start an attempt from the home's daily button and to record the course it meets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/reward_markers.h"
#include "data/run/reward_profile.h"
#include "data/triggers/trigger.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_services.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "framework/views/view.h"
#include "overlay/bar_shared_views.h"
#include "run/player/player_entity.h"
#include "run/views/view_game_header.h"
#include "scenes/daily/daily_scene.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/home/home_challenges_state.h"
#include "scenes/home/home_machine.h"
#include "scenes/home/home_main_state.h"
#include "scenes/home/view_challenges.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/leaderboard/leaderboard_widgets.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"
#include "tests/scenario_support.h"

namespace daily_testing {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game::Daily;
using engine::Clock;
using engine::Prefs;
using engine::SimulatedGameServices;
using Home::HomeChallengesState;
using scenario::Click;
using scenario::StepUntilState;

constexpr const char* ChallengesButton = "HomeCanvas/MainMenu/Challenges";
constexpr const char* DailyButton = "HomeCanvas/Challenges/Daily";
constexpr const char* DailyAdButton = "HomeCanvas/Challenges/DailyAd";
constexpr const char* HighscoreButton = "HomeCanvas/Challenges/Highscore";

// ---- fixture ----

class Daily : public ::testing::Test {
protected:
    Daily() { Fresh(); }
    // A data directory of its own, as a fresh install that has given consent and played the tutorial.
    void Fresh() {
        world.reset();
        dirs.emplace_back(std::make_unique<engine::testing::TempDir>());
        Prefs::ResetForTests();
        Prefs::Open(dir().path() + "/prefs.json");
        Prefs::SetInt("privacyVersion", 1);
        Prefs::SetInt("PlayedTutorial", 1);
        Prefs::SetInt("upgrade.version", 2);
        Prefs::SetInt("tierJetDuration", 1);
        Prefs::Save();
        At("2026-12-29T12:00:00");
    }
    engine::testing::TempDir& dir() { return *dirs.back(); }
    ~Daily() override {
        world.reset();
        Core::CoreMachine::ResetStatics();
        Prefs::ResetForTests();
        Clock::UseSystem();
    }

    static void At(const char* utc) {
        int y, mo, d, h, mi, s;
        std::sscanf(utc, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
        Clock::SetFixed(Clock::FromDate(y, mo, d, h, mi, s));
    }
    static SimulatedGameServices& Services() { return engine::GameServicesPlatform::Simulated(); }

    // Boots and runs until the home's main menu; `services` set the game services after their reset.
    void Launch(std::function<void()> services = {}) {
        scenario::Launch(world, dir().path(), [&] {
            Game::RewardProfile* profile = engine::Assets::Load<Game::RewardProfile>("RewardProfile");
            profile->checkpointDistance = checkpointDistance;
            Services().SetLocalUser("me", "Me");
            if (services) services();
        });
        ASSERT_TRUE(StepUntilState<Home::HomeMainState>(*world, 8.0f));
    }

    static GameDailyMachine* Machine() { return GameDailyMachine::instance(); }
    static GameDailyContext& Context() { return Machine()->context; }
    static std::vector<std::string> CourseIds() {
        std::vector<std::string> ids;
        for (const Game::GameplayChunk* piece : Context().course.gameplay) ids.push_back(piece->id());
        return ids;
    }

    // From the main menu into a flying attempt, past its countdown.
    void StartFromHome() {
        ASSERT_TRUE(Click(ChallengesButton));
        world->Step();
        ASSERT_TRUE(scenario::InState<HomeChallengesState>());
        ASSERT_TRUE(Click(DailyButton));
        ASSERT_TRUE(StepUntilState<GameDailyStartState>(*world, 5.0f));
    }

    // The ids the attempt meets, in order, over `seconds` of flight straight ahead (no steering), or
    // until it ends.
    std::vector<std::string> Fly(float seconds) {
        std::vector<std::string> met;
        std::vector<const Game::GameplayChunk*> before;
        auto note = [&] {
            const auto& list = Context().course.gameplay;
            for (const Game::GameplayChunk* piece : list)
                if (std::find(before.begin(), before.end(), piece) == before.end())
                    met.push_back(piece->id());
            before.assign(list.begin(), list.end());
        };
        note();
        world->StepUntil(
            [&] {
                if (Machine() == nullptr || !scenario::InState<GameDailyState>()) return true;
                note();
                return false;
            },
            seconds);
        return met;
    }

    std::vector<std::unique_ptr<engine::testing::TempDir>> dirs;
    std::optional<engine::testing::World> world;
    int32_t checkpointDistance = 1000;
};

inline constexpr const char* BoardId = "board-daily-reset";

inline SimulatedGameServices::Entry Row(std::string id, std::string name, int64_t score) {
    return {std::move(id), std::move(name), score, Clock::UtcNowTicks()};
}

}  // namespace daily_testing
