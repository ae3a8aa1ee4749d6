// The jet gap: the empty stretch of course a jet flies through. Firing a jet takes back the gameplay
// pieces laid out more than a short way ahead of the drone, lays a "jetStart" piece exactly as long as
// the jet's flight with a weaving line of energy pickups, and closes it with a "jetEnd" piece; normal
// streaming continues behind it. The daily challenge and the endless mode share it, and share the jet
// flight's streaming step.
#pragma once

#include <cstdint>

namespace Quorvin::Orvex::Game {

class GameplayChunk;
struct CourseState;

// Where the last gap lies along the course.
struct JetGap {
    float start = 0.0f;  // z of the gap's start
    float end = 0.0f;    // start + size
    float size = 0.0f;   // length of the "jetStart" piece
};

// The drone flies this many times its speed during the jet.
inline constexpr float kJetSpeedMultiplier = 5.0f;
// Pieces that start less than this far ahead of the drone stay in the course.
inline constexpr float kJetKeptAhead = 20.0f;
// The gap's pickups, at t = 0, 1/9, ... 1 of its length.
inline constexpr int32_t kJetEnergyPickups = 10;
inline constexpr float kJetEnergyInterval = 1.0f / 9.0f;
inline constexpr int32_t kJetPickupPlacementLoops = 1;

// Sends a gameplay piece back to its pool under its own id, takes it out of the course, hides it, and
// returns its placed power-ups and pickups under their type's name.
void ReturnChunk(CourseState& course, GameplayChunk& chunk);

// Whether the course can build a gap: its pool holds "jetStart", "jetEnd" and "Pickup".
bool CanBuildJetGap(const CourseState& course);

// Builds the gap for a jet fired at run distance `distance` with the drone at `speed` for `jetDuration`
// seconds, so that it ends where the jet's flight ends. The pieces taken back and the two added move
// `tierSize`. A jet fired so slowly that the kept pieces already reach past its flight makes a gap of
// length 0, never a negative one. False (and nothing changed) when the course cannot build one.
bool BuildJetGap(CourseState& course, float distance, float speed, float jetDuration, JetGap& gap);

// One frame of the jet flight's streaming: scenery from the world deck only (no monument, and the
// monument count stays), then the mode's usual gameplay step.
void UpdateJetCourse(CourseState& course, float playerZ, float distance);

}  // namespace Quorvin::Orvex::Game
