#include "data/run/reward_profile.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {
namespace {

std::unique_ptr<RewardProfile> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    const RewardProfile d;
    auto p = std::make_unique<RewardProfile>();
    p->definedTokensMax = v.Int("definedTokensMax", d.definedTokensMax);
    p->checkpointDistance = v.Int("checkpointDistance", d.checkpointDistance);
    p->checkpointGlimcoins = v.Int("checkpointGlimcoins", d.checkpointGlimcoins);
    p->checkpointBadges = v.Int("checkpointBadges", d.checkpointBadges);
    p->freeGlimcoinsFromVictories = v.Int("freeGlimcoinsFromVictories", d.freeGlimcoinsFromVictories);
    return p;
}

}  // namespace

void RegisterRewardProfileLoader() {
    engine::Assets::RegisterLoader<RewardProfile>(std::string(RewardProfile::Folder), Load);
}

}  // namespace Quorvin::Orvex::Game
