/*
 * Turns a laser marker's JSON fields into a LaserDescription, and a LaserPattern back into the
 * text used for logging. Reading starts from a default-constructed description and overwrites it
 * field by field, each field's current value serving as its own fallback. Which sub-pattern
 * matters depends on the pattern, but that choice is left to whoever uses the result. Neither
 * function keeps state, so calls may come in any order.
 */
#include "data/run/laser_description.h"

#include "engine/storage/json.h"

// The views point at string literals, so they stay valid for the whole run. The spellings equal
// the JSON names accepted by ReadLaserDescription; a new pattern needs an entry in both places.
std::string_view LaserPatternName(LaserPattern pattern) {
    switch (pattern) {
        case LaserPattern::StaticVertical:
            return "StaticVertical";
        case LaserPattern::StaticHorizontal:
            return "StaticHorizontal";
        case LaserPattern::StaticOther:
            return "StaticOther";
        case LaserPattern::FullscreenMovement:
            return "FullscreenMovement";
        case LaserPattern::Spinning:
            return "Spinning";
    }
    // Reached only by a value outside the enumeration, such as a cast integer 0; the caller then
    // gets an empty view. Having no default case lets the compiler warn about an unhandled
    // enumerator.
    return {};
}

namespace Quorvin::Orvex::Game {

// AddTrigger passes the trigger's own component here, so these fields sit beside "type" and
// "hideOnTrigger" in the JSON and must not reuse those names.
LaserDescription ReadLaserDescription(const engine::JsonView& c) {
    LaserDescription d;
    // The fallback is the member's initial value, which keeps the defaults in the struct alone. A
    // component without "pattern" stays at StaticVertical.
    d.pattern = c.Enum<LaserPattern>("pattern",
                                     {{"StaticVertical", LaserPattern::StaticVertical},
                                      {"StaticHorizontal", LaserPattern::StaticHorizontal},
                                      {"StaticOther", LaserPattern::StaticOther},
                                      {"FullscreenMovement", LaserPattern::FullscreenMovement},
                                      {"Spinning", LaserPattern::Spinning}},
                                     d.pattern);
    // Every sub-pattern is read whatever the main pattern is. A Spinning marker that gives only
    // "patternSpinning" still carries MidOnly here.
    d.patternStaticVertical =
        c.Enum<PatternStaticVertical>("patternStaticVertical",
                                      {{"LeftOnly", PatternStaticVertical::LeftOnly},
                                       {"MidOnly", PatternStaticVertical::MidOnly},
                                       {"RightOnly", PatternStaticVertical::RightOnly},
                                       {"LeftAndRight", PatternStaticVertical::LeftAndRight},
                                       {"MidAndRight", PatternStaticVertical::MidAndRight},
                                       {"MidAndLeft", PatternStaticVertical::MidAndLeft}},
                                      d.patternStaticVertical);
    d.patternStaticHorizontal = c.Enum<PatternStaticHorizontal>("patternStaticHorizontal",
                                                                {{"Pos1", PatternStaticHorizontal::Pos1},
                                                                 {"Pos2", PatternStaticHorizontal::Pos2},
                                                                 {"Pos3", PatternStaticHorizontal::Pos3},
                                                                 {"Pos4", PatternStaticHorizontal::Pos4},
                                                                 {"Pos5", PatternStaticHorizontal::Pos5}},
                                                                d.patternStaticHorizontal);
    d.patternStaticOther = c.Enum<PatternStaticOther>("patternStaticOther",
                                                      {{"DiagonalNWSE", PatternStaticOther::DiagonalNWSE},
                                                       {"DiagonalNESW", PatternStaticOther::DiagonalNESW}},
                                                      d.patternStaticOther);
    d.patternFullscreenMovement =
        c.Enum<PatternFullscreenMovement>("patternFullscreenMovement",
                                          {{"VerticalUp", PatternFullscreenMovement::VerticalUp},
                                           {"VerticalDown", PatternFullscreenMovement::VerticalDown},
                                           {"HorizontalRight", PatternFullscreenMovement::HorizontalRight},
                                           {"HorizontalLeft", PatternFullscreenMovement::HorizontalLeft}},
                                          d.patternFullscreenMovement);
    d.patternSpinning =
        c.Enum<PatternSpinning>("patternSpinning",
                                {{"Clockwise1", PatternSpinning::Clockwise1},
                                 {"CounterClockwise1", PatternSpinning::CounterClockwise1},
                                 {"Clockwise1_Dual", PatternSpinning::Clockwise1_Dual},
                                 {"CounterClockwise1_Dual", PatternSpinning::CounterClockwise1_Dual}},
                                d.patternSpinning);
    d.laserTime = c.Float("laserTime", d.laserTime);
    d.overrideTimer = c.Bool("overrideTimer", d.overrideTimer);
    d.deactivateLasers = c.Bool("deactivateLasers", d.deactivateLasers);
    d.flicker = c.Bool("flicker", d.flicker);
    // Both times are read even when flicker is false; each one left out stays at 0.75.
    d.flickerOnTime = c.Float("flickerOnTime", d.flickerOnTime);
    d.flickerOffTime = c.Float("flickerOffTime", d.flickerOffTime);
    return d;
}

}  // namespace Quorvin::Orvex::Game
