// A warmed-up endless run allocates nothing per frame, in play at the ramp's end speed and in the jet's
// flight: streaming with recycling, the power-up plan placing power-ups, pickups, the header and the ramp
// itself. The course is of pickups only, and the drone's pickup puff is left out: what obstacles, lasers
// and particles cost is the run's shared pieces' own, measured with them. Frames that flush the
// preference store (a write by design) are left out.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <cmath>
#include <optional>

#include "boot/states/core_scene_states.h"
#include "data/run/game_settings.h"
#include "engine/assets/assets.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "scenes/endless/endless_scene.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/endless/game_endless_states.h"
#include "services/core/core_machine.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game::Endless;
using engine::testing::AllocationCounter;
using Game::GameEndlessMachine;

template <class TState>
bool In() {
    GameEndlessMachine* machine = GameEndlessMachine::instance();
    return machine != nullptr && machine->IsInForeground<TState>();
}

TEST(EndlessAllocation, NoAllocationPerFrameInPlayAndInTheJet) {
    if (!AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    engine::testing::TempDir dir;
    scenario::SeedPrefs(dir.path(), {{"privacyVersion", 1},
                                     {"PlayedTutorial", 1},
                                     {"upgrade.version", 2},
                                     {"tierJetDuration", 1},
                                     {"tierJetCooldown", 4}});
    std::optional<engine::testing::World> world;
    scenario::Launch(world, dir.path());
    ASSERT_TRUE(world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
    Game::RunTestCourse course;
    auto* settings =
        const_cast<Game::GameSettings*>(engine::Assets::Load<Game::GameSettings>("GameSettings"));
    settings->allChunks.clear();
    for (int i = 0; i < 3; ++i) {
        nlohmann::json children = nlohmann::json::array();
        for (int k = 0; k < 6; ++k)
            children.push_back(Game::RunTestCourse::Piece("Pickup", -1.5f + 1.5f * (k % 3), 3.0f + 4.0f * k));
        settings->allChunks.push_back(
            course.AddChunk("EndlessWarm" + std::to_string(i), 25.0f + 5.0f * i, children, i));
    }
    settings->tierDefinitions = {{60.0f, 0, 0}, {90.0f, 0, 2}};
    Core::CoreMachine::LoadEndless();
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f));

    GameEndlessMachine::instance()->context.player->pickupParticle = nullptr;
    const engine::Vector2 base{540.0f, 900.0f};
    engine::Input::FeedFingerDown(1, base);
    int frame = 0;
    // Frames flown with the drone kept whole; the allocations of those that wrote no preference.
    auto fly = [&](int frames, long long& allocations) {
        for (int f = 0; f < frames; ++f) {
            GameEndlessMachine::instance()->context.run.invulnerableEnds = 1.0e9f;
            const float sway = 200.0f * std::sin(static_cast<float>(frame++) * 0.05f);
            engine::Input::FeedFingerMove(1, base + engine::Vector2{sway, 0.0f});
            const int writes = engine::Prefs::WriteCount();
            AllocationCounter counter;
            world->Step(1, 1.0f / 60.0f);
            if (engine::Prefs::WriteCount() == writes) allocations += counter.count();
        }
    };
    // Every power-up of the plan due at once: the first of each (its sounds, its animator flags) comes
    // while warming, the second while measured.
    auto powerupsDue = [] {
        for (PowerupSpawn& entry : GameEndlessMachine::instance()->context.powerupSpawns)
            entry.distance = 0.0f;
    };
    powerupsDue();
    // Each power-up's feedback once, whether or not the finger meets one while warming: a sound's first
    // copy and an animator's first flag are made on first use.
    {
        GameEndlessContext& c = GameEndlessMachine::instance()->context;
        c.player->CollectShield();
        c.player->DamageShield();
        c.player->CollectStar(c.run.gameTime);
        Game::HealthRules::CollectLife(c.run, Game::HealthModel::Segment, *c.player, *c.settings);
    }
    long long warm = 0;
    fly(60 * 130, warm);  // past the ramp's end, the pools at the sizes a run needs
    ASSERT_TRUE(In<GameEndlessState>()) << scenario::MachineStates();
    powerupsDue();
    long long play = 0;
    fly(60 * 20, play);
    EXPECT_EQ(play, 0) << "allocations in 20 s of play at full ramp";

    // The jet: warm one flight, then count a second one.
    for (int jet = 0; jet < 2; ++jet) {
        ASSERT_TRUE(world->StepUntil(
            [] {
                GameEndlessMachine::instance()->context.run.invulnerableEnds = 1.0e9f;
                return GameEndlessMachine::instance()->context.powerupReadyTime <=
                       GameEndlessMachine::instance()->context.run.gameTime;
            },
            120.0f));
        ASSERT_EQ(engine::ui::ClickPath(EndlessScene::JetButton), engine::ui::ClickResult::Clicked);
        ASSERT_TRUE(In<GameEndlessJetState>());
        long long inJet = 0;
        world->Step();  // the first frame of the flight
        fly(60, inJet);
        if (jet == 1) {
            EXPECT_EQ(inJet, 0) << "allocations in a second of the jet's flight";
        }
        ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f));
    }
    engine::Input::FeedFingerUp(1, base);
}

}  // namespace
