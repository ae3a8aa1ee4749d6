// Frame cost of a run: one simulated play frame (drone, streaming with recycling, the sweep, the laser
// and the entities of busy chunks) measured early in a run and after a run ten times longer. The two
// figures should match: pieces behind the drone are recycled, so a frame's work does not grow with the
// course.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "boot/process_state.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/sound/sounds.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "services/core/core_context.h"

namespace {

using namespace Quorvin::Orvex::Game;
using json = nlohmann::json;
constexpr float kFrame = 1.0f / 60.0f;

// Busy chunks: pickups, obstacles, a rotator, a patrol, a bomb and a laser marker each.
void AuthorBusyCourse(RunTestCourse& course) {
    using P = RunTestCourse;
    GameSettings& s = course.settings();
    s.energyPenaltyOnObstacle = 0.0f;  // the drone never dies, so every frame does the whole work
    const char* entities[] = {"RotatorBar", "PatrolSweep", "Bomb", "FlickerGate"};
    for (int i = 0; i < 4; ++i) {
        json children = json::array();
        for (int k = 0; k < 8; ++k) children.push_back(P::Piece("Pickup", -2.0f + 0.5f * k, 2.0f + 3.0f * k));
        for (int k = 0; k < 4; ++k)
            children.push_back(P::Piece("ObstacleBlock", 2.0f - 1.3f * k, 5.0f + 6.0f * k));
        children.push_back(P::Piece(entities[i], 0.0f, 14.0f));
        children.push_back(P::Piece(entities[(i + 1) % 4], 1.0f, 22.0f));
        s.allChunks.push_back(course.AddChunk("Busy" + std::to_string(i), 30.0f, children, i % 2));
    }
    s.tierDefinitions = {{60.0f, 0, 0}, {120.0f, 0, 1}};
}

void RunFrame(benchmark::State& state) {
    const int warmFrames = static_cast<int>(state.range(0));
    Quorvin::Orvex::ResetProcessState();
    engine::testing::World world;
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(world.dataDir() + "/prefs.json");
    Quorvin::Orvex::Core::CoreContext::ResetStatics();
    engine::Screen::Reset();
    Sounds::SetSettingsSource([] { return false; }, [] { return false; });
    RunTestScene::Register();
    RunTestCourse course;
    AuthorBusyCourse(course);
    RunTestScene::setup = RunTestSetup{};
    RunTestScene::setup.settings = &course.settings();
    RunTestScene::setup.drainSpeed = 0.0f;
    RunTestScene::setup.forwardSpeed = 12.0f;
    world.Boot(RunTestScene::Name);

    const engine::Vector2 base{540.0f, 800.0f};
    engine::Input::FeedFingerDown(1, base);
    int frame = 0;
    auto step = [&] {
        const float sway = 300.0f * std::sin(static_cast<float>(frame++) * 0.04f);
        engine::Input::FeedFingerMove(1, base + engine::Vector2{sway, 0.0f});
        if (frame % 600 == 0)  // a laser pattern every ten seconds
            GlobalLaser::TriggerGlobalLaser(
                LaserPattern::Spinning, PatternStaticVertical::MidOnly, PatternStaticHorizontal::Pos1,
                PatternStaticOther::DiagonalNWSE, PatternFullscreenMovement::VerticalUp,
                PatternSpinning::Clockwise1, 4.0f, true, false, false, false, 0.75f, 0.75f);
        world.Step(1, kFrame);
    };
    for (int i = 0; i < warmFrames; ++i) step();

    for (auto _ : state) step();

    RunTestPlay* play = RunTestScene::Play();
    state.counters["distance"] = play != nullptr ? play->player->Distance() : 0.0;
    state.counters["pieces"] =
        play != nullptr ? static_cast<double>(play->course.gameplay.size() + play->course.world.size()) : 0.0;
    Sounds::SetSettingsSource(nullptr, nullptr);
    engine::Prefs::ResetForTests();
}

// Warm-up of one minute of flight, then of ten minutes: the frame after each.
BENCHMARK(RunFrame)->Arg(60 * 60)->Arg(60 * 600)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
