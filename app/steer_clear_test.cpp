// The script's steering: its choice of lane from what each lane holds, and the finger it moves through
// the touch input, flying a drone past a wall toward the energy beside it.
#include "app/steer_clear.h"

#include <set>

#include <gtest/gtest.h>

#include "run/testing/player_rig.h"

namespace orvex {
namespace {

TEST(SteerClearLaneTest, ChoosesTheClearLaneThatHoldsTheMostWithinReach) {
    constexpr float A = 10.0f;  // the look-ahead: a lane clear this far is clear
    struct Case {
        const char* what;
        std::vector<LaneScan> lanes;
        int current;
        int chosen;
    };
    const Case cases[] = {
        {"all clear and empty: stay", {{A, 0}, {A, 0}, {A, 0}, {A, 0}, {A, 0}}, 2, 2},
        {"blocked ahead: the nearer clear lane", {{A, 0}, {A, 0}, {4, 0}, {4, 0}, {A, 0}}, 2, 1},
        {"two clear at the same distance: the left one", {{A, 0}, {A, 0}, {4, 0}, {A, 0}, {A, 0}}, 2, 1},
        {"energy draws the drone across clear lanes", {{A, 0}, {A, 0}, {A, 1}, {A, 0}, {A, 3}}, 2, 4},
        {"energy in a lane blocked ahead does not", {{A, 0}, {A, 0}, {A, 0}, {A, 0}, {6, 9}}, 2, 2},
        {"nothing clear: the one clear the farthest", {{2, 0}, {7, 0}, {3, 5}, {5, 0}, {6, 0}}, 2, 1},
        {"an obstacle beside the drone walls it in", {{A, 0}, {0.5f, 0}, {3, 0}, {A, 0}, {A, 4}}, 2, 4},
        {"walled in on both sides: the best it has", {{A, 9}, {0, 0}, {3, 0}, {1, 0}, {A, 9}}, 2, 2},
        {"a lane out of range is taken as the nearest edge", {{A, 0}, {A, 0}, {A, 0}, {A, 0}, {2, 0}}, 7, 3},
    };
    for (const Case& c : cases) {
        LaneView view;
        view.lanes = c.lanes;
        view.ahead = A;
        EXPECT_EQ(ChooseLane(view, c.current), c.chosen) << c.what;
    }
    EXPECT_EQ(ChooseLane(LaneView{}, 3), 0) << "no lanes";
}

// A wall ahead over the middle three lanes; energy in the drone's lane up to the wall and in the
// right-hand lane beside it. The finger keeps the drone in its lane for the energy there until the wall
// comes within the look-ahead, then takes it right, past the wall untouched, through the rest.
TEST(SteerClearFingerTest, FliesThroughTheTouchInputAroundAWallIntoTheEnergy) {
    player_test::PlayerRig rig;
    using engine::Vector3;
    using Quorvin::Orvex::Game::Trigger;
    using Quorvin::Orvex::Game::TriggerType;
    rig.player->speed = 10.0f;
    rig.AddTrigger("Wall", {2.5f, 0.0f, 9.0f}, {3.0f, 0.0f, 1.0f});
    auto energy = [&rig](float x, float z) {
        return rig.AddTrigger("Energy", {x, 0.0f, z}, {0.9f, 0.0f, 0.9f}, TriggerType::Pickup);
    };
    std::set<const Trigger*> taken;  // what the steering must fly through
    for (float z = 3.0f; z <= 8.0f; z += 1.0f) {
        Trigger* before = energy(2.5f, z);
        // The wall is within 3 units from 5.5 on; the turn is under way by the energy at 6.
        if (z <= 6.0f) taken.insert(before);
    }
    for (float z : {8.0f, 9.0f, 10.0f}) taken.insert(energy(4.5f, z));

    LaneSteering steering(3.0f);
    int obstacles = 0;
    std::set<const Trigger*> pickups;  // the rig's frame leaves what it touched in place
    for (int frame = 0; frame < 90; ++frame) {
        steering.Frame(rig.player);
        rig.Step();
        for (const Trigger* trigger : rig.frame->lastSweep) {
            obstacles += trigger->type == TriggerType::Obstacle;
            if (trigger->type == TriggerType::Pickup) pickups.insert(trigger);
        }
    }
    EXPECT_EQ(obstacles, 0);
    EXPECT_EQ(pickups, taken);
    EXPECT_EQ(steering.lane(), 4);
    EXPECT_NEAR(rig.drone->position().x, 4.5f, 0.05f);
    EXPECT_GT(rig.player->Distance(), 14.0f);

    // Stopped, the finger comes up: the drone stays where it is.
    steering.Frame(nullptr);
    rig.Step(5);
    EXPECT_NEAR(rig.drone->position().x, 4.5f, 0.05f);
}

}  // namespace
}  // namespace orvex
