// The frame budget of the real game, booted from its boot scene: once a story level of the game's own list
// has loaded, no frame of its play allocates (hits, lasers, pickups and streaming included), nor any
// frame of the map; the run camera carries the image effects the settings switch; the run picture has
// the screen's pixels and no more; and the content has no UI group that ignores its parents, which the
// UI raycast relies on to leave pass-through subtrees out. This binary counts every heap allocation.
//
// Sections: the game | allocations | the drawn picture
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "boot/states/core_scene_states.h"
#include "data/battery/battery_profile.h"
#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/game_settings.h"
#include "engine/assets/assets.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "framework/camera_rig/observer.h"
#include "run/player/player_entity.h"
#include "run/views/camera_effects.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/map_states.h"
#include "services/core/core_context.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"
#include "tests/scenario_support.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;
using engine::testing::AllocationCounter;
constexpr float kFrame = 1.0f / 60.0f;

// ---- the game ----

template <class TState>
bool Story() {
    Game::GameDefinedMachine* machine = Game::GameDefinedMachine::instance();
    return machine != nullptr && machine->IsInForeground<TState>();
}

bool LevelEnded() {
    return Story<Game::Defined::GameDefinedResultState>() ||
           Story<Game::Defined::GameDefinedResultStateFailed>();
}

class FrameBudget : public ::testing::Test {
protected:
    FrameBudget() {
        engine::Screen::SetResolution(720, 1280);
        scenario::SeedPrefs(dir.path(), {{"languageSelected", "english"},
                                         {"privacyVersion", 1},
                                         {"PlayedTutorial", 1},
                                         {"upgrade.version", 2},
                                         {"starTutorialWasShown", 1}});
        scenario::Launch(world, dir.path());
        home = world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 20.0f);
    }
    ~FrameBudget() override {
        world.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
        engine::Screen::Reset();
    }

    static Game::LevelDefinition* Level(const std::string& id) {
        CoreMachine* core = CoreMachine::instance();
        if (core == nullptr || core->levelList == nullptr) return nullptr;
        for (Game::LevelDefinition* level : core->levelList->levels)
            if (level != nullptr && level->id == id) return level;
        return nullptr;
    }

    // Loads the level through the core and waits for its play after the countdown.
    bool StartLevel(Game::LevelDefinition* level) {
        Core::CoreContext::tickets = CoreMachine::Reward()->DefinedTokens();
        CoreMachine::StateHelper()->levelToPlay = level;
        CoreMachine::LoadDefined();
        return world->StepUntil([] { return Story<Game::Defined::GameDefinedState>(); }, 20.0f);
    }

    // One frame, its allocations less those of the log capture, and whether the store saved in it.
    struct CountedFrame {
        long long allocations = 0;
        bool saved = false;
    };
    CountedFrame Step() {
        const int writes = engine::Prefs::WriteCount();
        const engine::testing::World::LogMark log = world->MarkLog();
        AllocationCounter counter;
        engine::Engine::Instance().Step(kFrame);
        const long long count = counter.count();
        return {count - world->LogAllocationsSince(log), engine::Prefs::WriteCount() != writes};
    }

    // Flies the level from its first frame of play with a swaying finger held down, to the frame
    // before the one that reaches the goal (that one opens the result screen, a change of state like a
    // load), counting the frames that allocate.
    struct Flight {
        bool ended = false;
        int frames = 0, hits = 0, saves = 0, allocatingFrames = 0;
        long long most = 0;
        std::string first;
    };
    Flight Fly() {
        Flight flight;
        Game::Defined::GameDefinedContext& c = Game::GameDefinedMachine::instance()->context;
        const engine::Vector2 base{540.0f, 900.0f};
        engine::Input::FeedFingerDown(1, base);
        for (int f = 0; f < 60 * 600; ++f) {
            engine::Input::FeedFingerMove(
                1, base + engine::Vector2{260.0f * std::sin(static_cast<float>(f) * 0.05f), 0.0f});
            const float healthBefore = c.run.health;
            const float distance = c.player->Distance();
            const CountedFrame frame = Step();
            if (LevelEnded()) {
                flight.ended = true;
                break;
            }
            ++flight.frames;
            if (c.run.health < healthBefore) ++flight.hits;
            if (frame.saved) ++flight.saves;
            if (frame.allocations == 0) continue;
            ++flight.allocatingFrames;
            flight.most = std::max(flight.most, frame.allocations);
            if (flight.first.empty())
                flight.first = "frame " + std::to_string(f) + " at " + std::to_string(distance);
        }
        engine::Input::FeedFingerUp(1, base);
        return flight;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    bool home = false;
};

// ---- allocations ----

// Every frame of play is counted, with the battery's check at its own pace and the frames in which the
// preference store saves: the levels' keys written for the first time, the lifetime figures, hits,
// lasers, pickups and streaming.
TEST_F(FrameBudget, NoFrameOfAStoryLevelAllocatesOnceItHasLoaded) {
    ASSERT_TRUE(AllocationCounter::Installed());
    ASSERT_TRUE(home);
    Game::GameSettings* settings = engine::Assets::Load<Game::GameSettings>("GameSettings");
    ASSERT_NE(settings, nullptr);
    settings->energyPenaltyOnObstacle = 0.0f;
    settings->startHealth = 1000.0f;
    // A level flown again after others: nothing may grow from one flight to the next.
    for (const char* id : {"v2_level01", "v2_level20", "v2_level20"}) {
        SCOPED_TRACE(id);
        Game::LevelDefinition* level = Level(id);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(StartLevel(level));
        const Flight flight = Fly();
        EXPECT_TRUE(flight.ended) << "the level did not end within ten minutes";
        EXPECT_GT(flight.frames, 600);
        EXPECT_GT(flight.hits, 0) << "the flight met no obstacle";
        EXPECT_GT(flight.saves, 0) << "the store never saved during the flight";
        EXPECT_EQ(flight.allocatingFrames, 0)
            << "at most " << flight.most << " allocations a frame, first " << flight.first;
    }
}

TEST_F(FrameBudget, NoFrameOfTheMapAllocates) {
    ASSERT_TRUE(home);
    CoreMachine::LoadMap();
    ASSERT_TRUE(world->StepUntil(
        [] {
            engine::GameObject* go = engine::GameObject::Find("Map");
            Map::MapMachine* map = go != nullptr ? go->GetComponent<Map::MapMachine>() : nullptr;
            return map != nullptr && map->IsInForeground<Map::MapLevelSelectState>();
        },
        20.0f));
    world->StepSeconds(1.0f);
    long long total = 0;
    int saves = 0;
    const engine::Vector2 centre{540.0f, 960.0f};
    for (int f = 0; f < 600; ++f) {
        // Idle, then a finger held and dragging in a circle.
        if (f == 300) engine::Input::FeedFingerDown(0, centre);
        if (f > 300)
            engine::Input::FeedFingerMove(
                0, centre + engine::Vector2{300.0f * std::sin(f * 0.03f), 400.0f * std::cos(f * 0.03f)});
        const CountedFrame frame = Step();
        total += frame.allocations;
        if (frame.saved) ++saves;
    }
    engine::Input::FeedFingerUp(0, centre);
    EXPECT_EQ(total, 0);
    EXPECT_GT(saves, 0) << "the store never saved on the map";
}

// The idle map does only what changed: once its camera has settled the rig runs no steps, and a
// mouse with no button down is never cast while nothing asks what it is over. A drag wakes the rig;
// it settles again after, on the same pose it would have reached step by step.
TEST_F(FrameBudget, TheIdleMapDoesOnlyWhatChanged) {
    ASSERT_TRUE(home);
    CoreMachine::LoadMap();
    ASSERT_TRUE(world->StepUntil(
        [] {
            engine::GameObject* go = engine::GameObject::Find("Map");
            Map::MapMachine* map = go != nullptr ? go->GetComponent<Map::MapMachine>() : nullptr;
            return map != nullptr && map->IsInForeground<Map::MapLevelSelectState>();
        },
        20.0f));
    Marrowby::Observers::Observer* rig = Marrowby::Observers::Observer::instance();
    ASSERT_NE(rig, nullptr);
    engine::EventSystem& events = *engine::EventSystem::current();
    engine::Input::FeedMouseMove({540.0f, 960.0f});
    auto settle = [&] { return world->StepUntil([&] { return rig->resting(); }, 30.0f); };
    ASSERT_TRUE(settle()) << "the map's camera never came to rest";
    const uint64_t casts = events.pointerCasts();
    const engine::Vector3 pose = rig->transform()->position();
    world->StepSeconds(2.0f);
    EXPECT_TRUE(rig->resting());
    EXPECT_EQ(rig->transform()->position(), pose);
    EXPECT_EQ(events.pointerCasts(), casts);

    const engine::Vector2 centre{540.0f, 960.0f};
    engine::Input::FeedFingerDown(0, centre);
    bool woke = false;
    for (int f = 1; f <= 60; ++f) {
        engine::Input::FeedFingerMove(0, centre - engine::Vector2{0.0f, 12.0f * static_cast<float>(f)});
        world->Step();
        woke = woke || !rig->resting();
    }
    engine::Input::FeedFingerUp(0, centre);
    EXPECT_TRUE(woke) << "a drag along the road did not move the camera";
    EXPECT_TRUE(settle()) << "the map's camera did not come to rest after the drag";
}

// ---- the drawn picture ----

TEST_F(FrameBudget, TheRunCameraCarriesTheEffectsAndAPictureOfTheScreensPixels) {
    ASSERT_TRUE(home);
    // A stored scale above 1 (the settings allow up to 3) still draws no more pixels than the screen has.
    CoreMachine::Settings()->SetRenderTextureScaleAllModes(2.0f);
    Game::LevelDefinition* level = Level("v2_level01");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(StartLevel(level));
    EXPECT_EQ(engine::CanvasGroup::IgnoringParentsCount(), 0)
        << "a UI group ignores its parents: the raycast can no longer leave pass-through subtrees out";

    Game::Defined::GameDefinedContext& c = Game::GameDefinedMachine::instance()->context;
    ASSERT_NE(c.renderTexture, nullptr);
    EXPECT_LE(c.renderTexture->width(), engine::Screen::width());
    EXPECT_LE(c.renderTexture->height(), engine::Screen::height());
    EXPECT_GE(c.renderTexture->width(), engine::Screen::width() - 2);

    CameraEffects* effects = CameraEffects::instance.Get();
    ASSERT_NE(effects, nullptr);
    engine::GameObject& camera = *c.player->cameraPlayer->gameObject();
    EXPECT_EQ(camera.GetComponent<engine::BloomEffect>(), effects->bloom);
    EXPECT_EQ(camera.GetComponent<engine::GlitchEffect>(), effects->glitch);
    EXPECT_TRUE(effects->bloom->isActiveAndEnabled());
    EXPECT_TRUE(effects->glitch->isActiveAndEnabled());
    CoreMachine::Settings()->SetBloom(false);
    EXPECT_FALSE(effects->bloom->enabled());
    CoreMachine::Settings()->SetGlitch(false);
    EXPECT_FALSE(effects->glitch->enabled());
}

}  // namespace
