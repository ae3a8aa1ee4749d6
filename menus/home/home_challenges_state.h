// HomeChallengesState: the daily entry screen of the home machine. Its screen is not in the game yet:
// entering it says so in the log and goes back to the main menu, so the player is never left on an
// empty screen.
#pragma once

#include "menus/home/home_machine.h"

namespace Quorvin::Orvex::Home {

class HomeChallengesState final : public HomeEnumeratorBehaviour {
public:
    static constexpr const char* NotBuiltLog = "Daily entry screen is not built yet";

    void OnEnter() override;
};

}  // namespace Quorvin::Orvex::Home
