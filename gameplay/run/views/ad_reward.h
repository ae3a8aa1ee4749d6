// AdReward: what watching a rewarded ad gives in the endless mode, as its offer screen shows it.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvin::Orvex::Game {

struct AdReward {
    std::string icon;  // sprite name
    std::string title;
    std::string description;  // "{0}" stands for the value
    int32_t value = 0;
};

}  // namespace Quorvin::Orvex::Game
