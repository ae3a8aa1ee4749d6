// AuthoringCounts: what a gameplay chunk holds, counted when it is authored. A story level's counts are the
// sums of its chunks' counts, so the chunks are the one place they are written. Nothing reads them at run
// time.
#pragma once

#include <cstdint>

namespace engine {
class JsonView;
}

namespace Quorvin::Orvex::Game {

struct AuthoringCounts {
    int32_t countObstacles = 0;
    int32_t countPatrols = 0;
    int32_t countRotators = 0;
    int32_t countFlickerers = 0;
    int32_t countBombs = 0;
    int32_t powerupLife = 0;
    int32_t powerupShield = 0;
    int32_t powerupStar = 0;
    int32_t laserHorizontal = 0;
    int32_t laserVertical = 0;
    int32_t laserOther = 0;
    int32_t laserFullscreen = 0;
    int32_t laserSpinning = 0;

    AuthoringCounts& operator+=(const AuthoringCounts& other);
    bool operator==(const AuthoringCounts&) const = default;
};

// Reads each count from the key of its own name, 0 when absent.
AuthoringCounts ReadAuthoringCounts(const engine::JsonView& component);

}  // namespace Quorvin::Orvex::Game
