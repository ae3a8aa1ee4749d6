// A warmed-up run allocates nothing per frame: steering, drain, streaming with recycling, pickups and the
// sweep, frame after frame. This file also links the counting allocator into the gameplay tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "framework/sound/sounds.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "services/core/core_context.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace Quorvin::Orvex::Game {
namespace {

using json = nlohmann::json;

TEST(RunAllocation, NoAllocationPerFrameOnceTheCourseIsWarm) {
    if (!engine::testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    engine::testing::World world;
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(world.dataDir() + "/prefs.json");
    Core::CoreContext::ResetStatics();
    engine::Screen::Reset();
    RunTestScene::Register();
    // No sound library is loaded here; with effects off, the sounds are not looked up (a missing one logs).
    Sounds::SetSettingsSource([] { return false; }, [] { return false; });

    RunTestCourse course;
    using P = RunTestCourse;
    GameSettings& s = course.settings();
    for (int i = 0; i < 3; ++i) {
        json children = json::array();
        for (int k = 0; k < 6; ++k)
            children.push_back(P::Piece("Pickup", -1.5f + 1.5f * (k % 3), 3.0f + 4.0f * k));
        s.allChunks.push_back(course.AddChunk("Warm" + std::to_string(i), 20.0f + 5.0f * i, children, i));
    }
    s.tierDefinitions = {{50.0f, 0, 0}, {80.0f, 0, 2}};
    RunTestScene::setup = RunTestSetup{};
    RunTestScene::setup.settings = &s;
    RunTestScene::setup.buildDroneModel = false;
    RunTestScene::setup.drainSpeed = 0.001f;
    RunTestScene::setup.forwardSpeed = 12.0f;
    world.Boot(RunTestScene::Name);

    // A finger held and swaying, so that steering, the camera and the sweep all work every frame.
    const engine::Vector2 base{540.0f, 800.0f};
    engine::Input::FeedFingerDown(1, base);
    auto fly = [&](int frames, int offset) {
        for (int f = 0; f < frames; ++f) {
            const float sway = 250.0f * std::sin(static_cast<float>(f + offset) * 0.05f);
            engine::Input::FeedFingerMove(1, base + engine::Vector2{sway, 0.0f});
            world.Step(1, 1.0f / 60.0f);
        }
    };
    fly(60 * 90, 0);  // warm: every pool has handed out all it will need, every list has grown
    RunTestPlay* play = RunTestScene::Play();
    ASSERT_NE(play, nullptr);
    const float warmDistance = play->player->Distance();
    const int pickupsBefore = play->run.energyPickedUp;

    // The lifetime distance is flushed to the store every few units: a file write, outside this count.
    int flushes = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        const int writes = engine::Prefs::WriteCount();
        engine::testing::AllocationCounter counter;
        fly(1, 60 * 90 + f);
        const long long allocations = counter.count();
        if (engine::Prefs::WriteCount() != writes) {
            ++flushes;
            continue;
        }
        EXPECT_EQ(allocations, 0) << "frame " << f << " at " << play->player->Distance();
    }

    EXPECT_FALSE(play->finished);
    EXPECT_GT(play->player->Distance(), warmDistance + 300.0f);
    EXPECT_GT(play->run.energyPickedUp, pickupsBefore);  // pickups were met while counting
    EXPECT_GT(flushes, 0);
    Sounds::SetSettingsSource(nullptr, nullptr);
    engine::Prefs::ResetForTests();
    Core::CoreContext::ResetStatics();
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
