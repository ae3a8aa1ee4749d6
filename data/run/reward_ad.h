// AdReward: a bonus the endless mode offers for watching a rewarded video, and what it does to the next
// run. Authored under content/rewards/ads/<name>.json; its title, description and awarded text are
// localisation keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorvin::Orvex::Game {

struct AdReward {
    enum class Type {
        LessEnergyDrain = 0,
        StartWithShield = 1,
        PickupSpawnBonusChanceIncreased = 2,
        SoftCurrencyBonus = 3
    };
    static constexpr std::string_view Folder = "rewards/ads";

    Type type = Type::LessEnergyDrain;
    std::string icon;  // sprite name
    std::string title;
    std::string description;  // "{0}" receives value
    std::string awardedText;  // shown after the video
    float value = 0.0f;       // the bonus's size; for SoftCurrencyBonus an amount of energy
};

std::optional<AdReward::Type> AdRewardTypeFromName(std::string_view name);

// Registers the loader of AdReward assets with engine::Assets. A bad type, or a value of 0 or less for
// the bonuses that divide by it, is an error naming the file and the field.
void RegisterAdRewardLoader();

}  // namespace Quorvin::Orvex::Game
