// The script's steering: while it is on, each frame looks down the lanes of the play area as a player
// sees the course, picks the lane to fly in and moves the scripted finger toward it through the normal
// touch input.
//
// Sections: the lane choice | the command
#pragma once

#include <vector>

#include "app/script.h"
#include "engine/physics/physics.h"

namespace Quorvin::Orvex::Game {
class PlayerEntity;
}

namespace orvex {

// ---- the lane choice ----

// What one lane holds ahead of the drone.
struct LaneScan {
    float clear = 0.0f;  // distance to the first obstacle in the lane, the look-ahead when there is none
    int worth = 0;       // energy and power-ups before that obstacle
};

// The lanes across the play area, left to right, for a look-ahead of `ahead` units.
struct LaneView {
    std::vector<LaneScan> lanes;
    float ahead = 0.0f;
};

// A lane the drone must cross on its way is passable while its first obstacle is farther than this.
constexpr float kCrossingClearance = 1.0f;

// The lane to steer for from lane `current`. Only lanes reached without crossing a lane blocked right
// ahead count (the current one always does). A lane clear over the whole look-ahead beats any other;
// among those the one holding the most wins, among the others the one clear the farthest; ties go to the
// nearer lane, then to the left one.
int ChooseLane(const LaneView& view, int current);

// ---- the finger ----

// The play area is looked at in this many lanes.
constexpr int kSteeringLanes = 5;

// Finger 0, steering one drone: down in the middle of the screen when a flight starts, then each frame
// moved by as much as the drone must move on the screen to reach the chosen lane, and up when the flight
// stops.
class LaneSteering {
public:
    explicit LaneSteering(float ahead) : ahead_(ahead) {}

    // One frame for the drone in flight; null when none is (the finger comes up).
    void Frame(const Quorvin::Orvex::Game::PlayerEntity* flying);
    void Lift();

    // What the last frame saw and chose.
    const LaneView& view() const { return view_; }
    int lane() const { return lane_; }

private:
    float ahead_;
    bool down_ = false;
    float fingerX_ = 0.0f, fingerY_ = 0.0f;  // screen pixels
    int lane_ = -1;
    LaneView view_;
    std::vector<engine::RaycastHit> hits_;
};

// ---- the command ----

// steer-clear AHEAD | steer-clear off: see the README's script section.
ScriptAction SteerClearCommand(const ScriptArgs& args);

}  // namespace orvex
