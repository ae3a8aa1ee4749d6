// DailyDefinition: the daily challenge's definition and its state for the current daily day. So far only
// what the start-up calls.
#pragma once

namespace Quorvin::Orvex::Game {

class DailyDefinition {
public:
    // Reads the stored state of today's daily challenge; nothing is stored for it yet.
    void Load() {}
};

}  // namespace Quorvin::Orvex::Game
