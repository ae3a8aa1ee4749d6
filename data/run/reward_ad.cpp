/*
 * Turns one JSON file into an AdReward and hands that reader to the asset system under the folder
 * in AdReward::Folder. The type name is resolved first, because whether a value of 0 or less is
 * allowed depends on it.
 */
#include "data/run/reward_ad.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

namespace {

std::unique_ptr<AdReward> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto reward = std::make_unique<AdReward>();
    const std::string typeName = v.String("type");
    const std::optional<AdReward::Type> type = AdRewardTypeFromName(typeName);
    // An unknown name has to stop the load here, since the type is dereferenced right after. The
    // error text repeats the names known to AdRewardTypeFromName, so a new type has to be added in
    // both places.
    if (!type)
        v.Member("type").Fail(
            "expected LessEnergyDrain, StartWithShield, "
            "PickupSpawnBonusChanceIncreased or SoftCurrencyBonus");
    reward->type = *type;
    reward->icon = v.String("icon", "");
    reward->title = v.String("title", "");
    reward->description = v.String("description", "");
    reward->awardedText = v.String("awardedText", "");
    // Unlike the texts above, which fall back to empty, value is read without a default. A value
    // of 0 passes for StartWithShield but fails for SoftCurrencyBonus.
    reward->value = v.Float("value");
    // Drain and the pickup distances are divided by the value.
    if (reward->type != AdReward::Type::StartWithShield && !(reward->value > 0.0f))
        v.Member("value").Fail("expected a value above 0");
    return reward;
}

}  // namespace

// Names match exactly, case included: "lessEnergyDrain" gives nullopt, and the caller decides what
// that means.
std::optional<AdReward::Type> AdRewardTypeFromName(std::string_view name) {
    using Type = AdReward::Type;
    if (name == "LessEnergyDrain") return Type::LessEnergyDrain;
    if (name == "StartWithShield") return Type::StartWithShield;
    if (name == "PickupSpawnBonusChanceIncreased") return Type::PickupSpawnBonusChanceIncreased;
    if (name == "SoftCurrencyBonus") return Type::SoftCurrencyBonus;
    return std::nullopt;
}

void RegisterAdRewardLoader() {
    engine::Assets::RegisterLoader<AdReward>(std::string(AdReward::Folder), Load);
}

}  // namespace Quorvin::Orvex::Game
