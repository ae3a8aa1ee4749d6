/*
 * Turns a battery JSON record into a checked BatteryProfile. RegisterLoaders ties Load to the
 * battery folder, so that engine::Assets can run it when a profile is asked for. Load takes the
 * value of a missing field from a default-built profile and sends the whole numbers through
 * AtLeast, which names the field it refuses.
 */
#include "data/battery/battery_profile.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Battery {
namespace {

// The limit applies to the fallback too, so a default has to meet its own minimum. With least 1, a
// missing maxCharges gives 10 and passes, while a 0 in the file fails under the name maxCharges.
int32_t AtLeast(const engine::JsonView& v, std::string_view field, int32_t fallback, int32_t least) {
    int32_t value = v.Int(field, fallback);
    if (value < least) v.Member(field).Fail("must be at least " + std::to_string(least));
    return value;
}

std::unique_ptr<BatteryProfile> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    BatteryProfile defaults;
    auto p = std::make_unique<BatteryProfile>();
    // A zero capacity divides by zero in the percentages, and a refill step of no time or no charge
    // never lets the refill loop end.
    p->minutesBeforeCharge = AtLeast(v, "minutesBeforeCharge", defaults.minutesBeforeCharge, 1);
    p->maxCharges = AtLeast(v, "maxCharges", defaults.maxCharges, 1);
    p->rechargeAmount = AtLeast(v, "rechargeAmount", defaults.rechargeAmount, 1);
    p->startingPowerCost = AtLeast(v, "startingPowerCost", defaults.startingPowerCost, 0);
    p->storeRechargePack1 = v.Float("storeRechargePack1", defaults.storeRechargePack1);
    p->storeRechargePack2 = v.Float("storeRechargePack2", defaults.storeRechargePack2);
    p->storeRechargePack3 = v.Float("storeRechargePack3", defaults.storeRechargePack3);
    p->storeRecharge1Cost = AtLeast(v, "storeRecharge1Cost", defaults.storeRecharge1Cost, 0);
    p->storeRecharge2Cost = AtLeast(v, "storeRecharge2Cost", defaults.storeRecharge2Cost, 0);
    p->storeRecharge3Cost = AtLeast(v, "storeRecharge3Cost", defaults.storeRecharge3Cost, 0);
    p->chargesOnWatchingAd = AtLeast(v, "chargesOnWatchingAd", defaults.chargesOnWatchingAd, 0);
    p->chargesOn50Badges = AtLeast(v, "chargesOn50Badges", defaults.chargesOn50Badges, 0);
    p->checkIntervallSeconds = v.Float("checkIntervallSeconds", defaults.checkIntervallSeconds);
    // The negated comparison also refuses NaN, for which `> 0` is false, along with 0 and negative
    // intervals.
    if (!(p->checkIntervallSeconds > 0.0f)) v.Member("checkIntervallSeconds").Fail("must be above 0");
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<BatteryProfile>(std::string(BatteryProfile::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Battery
