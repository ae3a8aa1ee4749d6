// RewardController: turns what happened in a run into grades and currency and keeps the counters around
// them in the preference store. So far only the lifetime energy, which the core's energy operations add to.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Game {

struct RewardProfile;

class RewardController {
public:
    static constexpr std::string_view LifetimeEnergyKey = "lifeTimeEnergy";

    explicit RewardController(RewardProfile* data) : data(data) {}

    RewardProfile* data;

    // Energy collected over the player's lifetime; written when it changes, then flushed.
    int32_t LifetimeEnergy() const;
    void SetLifetimeEnergy(int32_t value);
};

}  // namespace Quorvin::Orvex::Game
