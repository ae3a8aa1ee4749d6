#include "framework/time/time_provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/loop/time.h"
#include "engine/testing/world.h"

namespace {

struct ClockCase {
    const char* name;
    int components;
    float timeScale;
    float extraScale;
    float startTime;
    std::vector<float> frames;  // real frame durations
    float time;                 // expected afterwards
    float deltaTime;
};

class ClockCases : public ::testing::TestWithParam<ClockCase> {
protected:
    ClockCases() { Restore(); }
    ~ClockCases() override { Restore(); }
    static void Restore() {
        TimeProvider::timeScale = 1.0f;
        TimeProvider::time = 0.0f;
        TimeProvider::deltaTime = 0.0f;
    }
    engine::testing::World world;
};

TEST_P(ClockCases, AdvancesByUnscaledFrameTimeTimesBothFactors) {
    const ClockCase& c = GetParam();
    for (int i = 0; i < c.components; ++i)
        engine::GameObject::Create("Clock")->AddComponent<TimeProvider>()->extraScale = c.extraScale;
    TimeProvider::timeScale = c.timeScale;
    TimeProvider::time = c.startTime;
    TimeProvider::deltaTime = 0.125f;
    for (float dt : c.frames) world.Step(1, dt);
    EXPECT_EQ(TimeProvider::time, c.time);
    EXPECT_EQ(TimeProvider::deltaTime, c.deltaTime);
}

const float kSixtieth = 1.0f / 60.0f;

INSTANTIATE_TEST_SUITE_P(
    TimeProvider, ClockCases,
    ::testing::Values(ClockCase{"RealTime", 1, 1.0f, 1.0f, 0.0f, {0.25f, 0.25f, 0.125f}, 0.625f, 0.125f},
                      ClockCase{"DoubleSpeed", 1, 2.0f, 1.0f, 0.0f, {0.25f, 0.25f}, 1.0f, 0.5f},
                      ClockCase{"ComponentFactor", 1, 1.0f, 0.5f, 0.0f, {0.25f, 0.25f}, 0.25f, 0.125f},
                      ClockCase{"BothFactors", 1, 1.5f, 2.0f, 0.0f, {0.25f}, 0.75f, 0.75f},
                      // At 100000 s a float moves in steps of 1/128: the sum rounds a 60th of a second to
                      // 2/128, but the step stays a 60th, as at start-up.
                      ClockCase{"LargeTimeKeepsTheStep",
                                1,
                                1.0f,
                                1.0f,
                                100000.0f,
                                {kSixtieth, kSixtieth, kSixtieth},
                                100000.046875f,
                                kSixtieth},
                      // The engine caps its own game time; the application clock follows the real frame time.
                      ClockCase{"HitchIsNotCapped", 1, 1.0f, 1.0f, 0.0f, {10.0f}, 10.0f, 10.0f},
                      ClockCase{
                          "TwoComponentsAdvanceTwice", 2, 1.0f, 1.0f, 0.0f, {0.25f, 0.25f}, 1.0f, 0.25f},
                      ClockCase{"NoComponentStandsStill", 0, 1.0f, 1.0f, 3.0f, {0.25f, 0.25f}, 3.0f, 0.125f}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first frame after the app comes back from the background is cut (to one fixed step).
TEST(TimeProviderClock, OnlyTheFirstFrameAfterAResumeIsCut) {
    engine::testing::World world;
    TimeProvider::ResetClock();
    engine::GameObject::Create("Clock")->AddComponent<TimeProvider>();
    world.Step(1, 2.0f);
    EXPECT_EQ(TimeProvider::deltaTime, 2.0f);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    world.Step(1, 600.0f);
    EXPECT_EQ(TimeProvider::deltaTime, engine::Time::fixedDeltaTime());
    world.Step(1, 0.5f);
    EXPECT_EQ(TimeProvider::deltaTime, 0.5f);
    TimeProvider::ResetClock();
}

}  // namespace
