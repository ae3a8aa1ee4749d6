// The laser's patterns and the description of one start of the laser, as the chunk markers carry it.
// The pattern enumerations belong to GlobalLaser (which has no namespace); they are declared here, at
// global scope, so that the chunk data can name them without the laser itself.
#pragma once

#include <string_view>

namespace engine {
class JsonView;
}

enum class LaserPattern {
    StaticVertical = 1,
    StaticHorizontal = 2,
    StaticOther = 3,
    FullscreenMovement = 4,
    Spinning = 5
};
enum class PatternStaticVertical {
    LeftOnly = 1,
    MidOnly = 2,
    RightOnly = 3,
    LeftAndRight = 4,
    MidAndRight = 5,
    MidAndLeft = 6
};
enum class PatternStaticHorizontal { Pos1 = 1, Pos2 = 2, Pos3 = 3, Pos4 = 4, Pos5 = 5 };
enum class PatternStaticOther { DiagonalNWSE = 1, DiagonalNESW = 2 };
enum class PatternFullscreenMovement {
    VerticalUp = 1,
    VerticalDown = 2,
    HorizontalRight = 3,
    HorizontalLeft = 4
};
enum class PatternSpinning {
    Clockwise1 = 1,
    CounterClockwise1 = 2,
    Clockwise1_Dual = 3,
    CounterClockwise1_Dual = 4
};

// The name of a pattern as the laser's log line writes it ("StaticVertical", ...).
std::string_view LaserPatternName(LaserPattern pattern);

namespace Quorvin::Orvex::Game {

// What a laser marker hands to the laser when it starts a pattern.
struct LaserDescription {
    LaserPattern pattern = LaserPattern::StaticVertical;
    PatternStaticVertical patternStaticVertical = PatternStaticVertical::MidOnly;
    PatternStaticHorizontal patternStaticHorizontal = PatternStaticHorizontal::Pos1;
    PatternStaticOther patternStaticOther = PatternStaticOther::DiagonalNWSE;
    PatternFullscreenMovement patternFullscreenMovement = PatternFullscreenMovement::VerticalUp;
    PatternSpinning patternSpinning = PatternSpinning::Clockwise1;
    float laserTime = 0.0f;
    bool overrideTimer = false;
    bool deactivateLasers = false;
    bool flicker = false;
    float flickerOnTime = 0.75f;
    float flickerOffTime = 0.75f;
};

// Reads the description fields of a chunk component (enumerations by name, every field optional with the
// defaults above). Errors name the file and the field.
LaserDescription ReadLaserDescription(const engine::JsonView& component);

}  // namespace Quorvin::Orvex::Game
