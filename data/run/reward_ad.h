// AdReward: a bonus the endless mode offers for watching a rewarded video, and what it does to the next
// run.
#pragma once

#include <string>

namespace Quorvin::Orvex::Game {

struct AdReward {
    enum class Type {
        LessEnergyDrain = 0,
        StartWithShield = 1,
        PickupSpawnBonusChanceIncreased = 2,
        SoftCurrencyBonus = 3
    };

    Type type = Type::LessEnergyDrain;
    std::string icon;  // sprite name
    std::string title;
    std::string description;  // "{0}" receives value
    std::string awardedText;  // shown after the video
    float value = 0.0f;       // the bonus's size; for SoftCurrencyBonus an amount of energy
};

}  // namespace Quorvin::Orvex::Game
