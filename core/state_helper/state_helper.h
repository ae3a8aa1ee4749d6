// The hand-over note between scenes: why and from where a screen was left, read by the state that is
// entered next. Only the parts the battery's start gate and ticker need are here so far.
#pragma once

namespace Quorvin::Orvex::Core::StateHelper {

// How the next run starts.
enum class Launch { None = 0, CountdownStart = 1, TapStart = 2 };

// Where a sub-screen was opened from.
enum class Origin { None = 0, MapSelect = 1, BatteryButton = 2, Stats = 3, Share = 4, Pause = 5, Home = 6 };

// What a re-entered state must do.
enum class Attribute { None = 0, Restarting = 1, NextLevel = 2, SubMenu = 3, Tutorial = 4 };

class Controller {
public:
    Attribute attribute = Attribute::None;
    Launch launch = Launch::None;
    Origin origin = Origin::None;

    // One step of the camera's glide after the finish; the battery ticker calls it every frame.
    void RunEaseOutPosition();
};

}  // namespace Quorvin::Orvex::Core::StateHelper
