// Leaderboard.Controller: the daily challenge's online leaderboard (sign-in, score reports, the day's top
// scores). So far only what the start-up calls.
#pragma once

namespace Quorvin::Orvex::Core::Leaderboard {

class Controller {
public:
    // The core calls it right after creating the controller; the board needs nothing more from it.
    void Inject() {}
};

}  // namespace Quorvin::Orvex::Core::Leaderboard
