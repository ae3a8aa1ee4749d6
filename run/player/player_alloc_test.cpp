// The drone's share of a play frame (distance, steering, camera follow, tilt, texture scroll and the sweep
// through a field of triggers) allocates nothing once it has warmed up.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/testing/alloc_counter.h"
#include "run/testing/player_rig.h"

namespace player_test {
namespace {

TEST(PlayerFrame, AllocatesNothingOnceWarm) {
    if (!engine::testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    PlayerRig rig;
    rig.player->structuresMaterial = std::make_shared<engine::Material>("Structures");
    rig.player->playfieldLines = std::make_shared<engine::Material>("Playfield");
    rig.player->cameraFollow = {0.5f, 0.0f, 0.2f};
    rig.player->cameraOffsetSmooth = 5.0f;
    rig.player->speed = 2.0f;
    rig.frame->addToTotal = true;
    // Gates along the course ahead, three abreast.
    for (int row = 0; row < 25; ++row)
        for (float x : {1.0f, 2.5f, 4.0f}) rig.AddTrigger("Gate", {x, 0.0f, 1.0f * row}, {0.4f, 0.0f, 0.2f});

    // A finger weaving across the field, so the sweep crosses triggers and the edge clamps.
    auto finger = [](int frame) {
        const float phase = static_cast<float>(frame % 120) / 120.0f;
        return Vector2(540.0f + 900.0f * (phase < 0.5f ? phase : 1.0f - phase) - 200.0f,
                       960.0f + 0.5f * frame);
    };
    engine::Input::FeedFingerDown(0, finger(0));
    for (int f = 1; f < 240; ++f) {
        engine::Input::FeedFingerMove(0, finger(f));
        rig.Step();
    }

    // The lifetime distance is flushed to the store every few units: a file write, outside this count.
    int crossed = 0, flushes = 0;
    for (int f = 240; f < 480; ++f) {
        engine::Input::FeedFingerMove(0, finger(f));
        const int writes = engine::Prefs::WriteCount();
        engine::testing::AllocationCounter counter;
        rig.Step();
        const bool flushed = engine::Prefs::WriteCount() != writes;
        flushes += flushed ? 1 : 0;
        if (!flushed) {
            EXPECT_EQ(counter.count(), 0) << "frame " << f;
        }
        crossed += static_cast<int>(rig.frame->lastSweep.size());
    }
    EXPECT_GT(flushes, 0);
    EXPECT_GT(crossed, 0);
}

}  // namespace
}  // namespace player_test
