// BatteryDisplay: the play-time battery as the map's header, the result and pause screens and the recharge
// page show it: the cells filled to the charge, the charge (or "∞" during unlimited play) and the refill
// timer, which counts down only while the battery is empty.
#pragma once

#include <cstdint>

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace Quorvin::Orvex {

// What the display needs to know of the battery at one moment.
struct BatteryReading {
    int32_t charge = 0;
    float fill = 0.0f;  // the charge as a share of full
    bool fullyCharged = false;
    bool overcharged = false;    // unlimited play time running
    int64_t remainingTicks = 0;  // the unlimited play left, else the time to the next charge, else 0
};

struct BatteryDisplay {
    engine::Animator* batteryAnim = nullptr;  // trigger "Decrease", bool "Infinite"
    engine::Button* batteryButton = nullptr;
    engine::Text* batteryValue = nullptr;
    engine::Text* batteryTimer = nullptr;
    engine::Image* batteryCells = nullptr;

    // Writes the reading; the texts are touched only when they change, so a per-frame refresh allocates
    // nothing while the battery stands still. The timer reads "FULL" on a full battery (its on/off state
    // left as it was), is switched off while any charge is left, and otherwise shows hours:minutes:seconds
    // of unlimited play or minutes:seconds to the next charge, the numbers unpadded ("4:5").
    void Show(const BatteryReading& reading) const;
};

}  // namespace Quorvin::Orvex
