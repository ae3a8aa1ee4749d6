// Sections: set-up | story score and stars | story rewards and tokens | daily | markers | golden tickets |
// lifetime energy
#include "services/rewards/reward_controller.h"

#include <algorithm>

#include "data/levels/level_definition.h"
#include "data/run/object_template.h"
#include "data/run/reward_markers.h"
#include "data/run/reward_profile.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/storage/prefs.h"
#include "framework/views/view.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Game {

using Core::CoreContext;
using engine::Prefs;

namespace {

// One shared set of default values, built on first call. It is const, so methods that add to the
// run-time totals test data for null first and skip the write.
const RewardProfile& Defaults() {
    static const RewardProfile defaults;
    return defaults;
}

// A key that was never written reads as 0, the same value Stamp stores for false. Both mean "not
// today" as long as CoreContext::day is not 0 itself. A stamp expires by itself: once the day
// number moves on, the stored one no longer matches.
bool IsToday(std::string_view key) {
    return Prefs::GetInt(key, 0) == CoreContext::day;
}

void Stamp(std::string_view key, bool today) {
    Prefs::SetInt(key, today ? CoreContext::day : 0);
    Prefs::Save();
}

// The marker copy at index of markers (sized count on first use), made from tmpl when it is gone.
template <class TMarker>
TMarker* Marker(std::vector<engine::Ref<TMarker>>& markers, size_t count, int32_t index,
                const PieceTemplate* (RewardProfile::*accessor)() const, const RewardProfile& profile) {
    // The index is tested while still signed, because a cast of -1 to size_t would give a huge
    // number and the wrong error below.
    if (index < 0) {
        engine::Debug::LogError("Developer error: index has to be greater or equal to 0.\n");
        return nullptr;
    }
    // The list is sized once, while it is empty. A later change of count does not resize it, and
    // with a count of 0 it stays empty, so index 0 is reported as beyond 0 markers.
    if (markers.empty()) markers.resize(count);
    const size_t at = static_cast<size_t>(index);
    if (at >= markers.size()) {
        engine::Debug::LogError("Developer error: marker index " + std::to_string(index) + " is beyond " +
                                std::to_string(markers.size()) + " markers.\n");
        return nullptr;
    }
    // A slot gives null before its first use and again after its object was destroyed. In both
    // cases the code below fills it with a new copy.
    if (TMarker* live = markers[at].Get()) return live;
    // A missing template was logged by its accessor; there is nothing to copy.
    const PieceTemplate* tmpl = (profile.*accessor)();
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* copy = tmpl->Instantiate(nullptr);
    TMarker* marker = copy != nullptr ? copy->GetComponent<TMarker>() : nullptr;
    if (marker == nullptr) {
        engine::Debug::LogError("Marker template '" + tmpl->name + "' carries no marker component.\n");
        // The copy already exists at this point, so it is destroyed here; otherwise a useless
        // object would stay behind after each failed call.
        if (copy != nullptr) engine::Object::Destroy(copy);
        return nullptr;
    }
    markers[at] = marker;
    return marker;
}

}  // namespace

// ---- set-up ----

RewardController::RewardController(RewardProfile* data)
    : RewardController(data, Links{[] { return Core::CoreMachine::Save(); }}) {}

// links.save is called anew for each payment and may give null, so its users check both the
// function and its result. data is a plain pointer that is not owned here; it has to outlive the
// controller.
RewardController::RewardController(RewardProfile* data, Links links) : data(data), links(std::move(links)) {}

const RewardProfile& RewardController::Profile() const {
    return data != nullptr ? *data : Defaults();
}

// ---- story score and stars ----

int32_t RewardController::ExtractStars(bool completed, const LevelDefinition& level, float levelDistance,
                                       float pickupCount, float damageCount, float& score) const {
    // The score is written before the completion test, so a run still under way gets a live score
    // together with grade 0.
    const RewardProfile& p = Profile();
    score = std::max(p.distanceMultiplier * levelDistance + p.pickupMultiplier * pickupCount -
                         p.damageMultiplier * damageCount,
                     0.0f);
    if (!completed) return 0;
    // Taking every pickup gives 3 whatever the damage did to the score. The comparison is exact,
    // which works for whole counts held in a float. A completed level with no pickups also ends
    // here when pickupCount is 0.
    if (pickupCount == static_cast<float>(level.pickups)) return 3;
    float two = 0.0f;
    float three = 0.0f;
    ExtractScoreLevels(level, two, three);
    return 1 + (score >= two ? 1 : 0) + (score >= three ? 1 : 0);
}

// Both thresholds assume the full distance without damage: three stars need every pickup's worth
// of points, two stars half of it. With size 1000, 20 pickups and multipliers of 1, base is 1000,
// three stars need 1020 and two need 1010.
void RewardController::ExtractScoreLevels(const LevelDefinition& level, float& scoreTwoStars,
                                          float& scoreThreeStars) const {
    const RewardProfile& p = Profile();
    const float base = level.size * p.distanceMultiplier;
    scoreThreeStars = base + p.pickupMultiplier * static_cast<float>(level.pickups);
    scoreTwoStars = base + (scoreThreeStars - base) * 0.5f;
}

int32_t RewardController::ExtractStars(const LevelDefinition& level) const {
    const float best = static_cast<float>(level.data.bestScore);
    // A best score of 0 or less counts as no finished run, so it gives 0 even when allPickups is
    // set. This test has to stay ahead of the next one.
    if (level.data.bestScore <= 0) return 0;
    if (level.data.allPickups) return 3;
    float two = 0.0f;
    float three = 0.0f;
    ExtractScoreLevels(level, two, three);
    return 1 + (best >= two ? 1 : 0) + (best >= three ? 1 : 0);
}

float RewardController::DistanceMultiplier() const {
    return Profile().distanceMultiplier;
}
float RewardController::PickupMultiplier() const {
    return Profile().pickupMultiplier;
}
float RewardController::DamageMultiplier() const {
    return Profile().damageMultiplier;
}

// ---- story rewards and tokens ----

bool RewardController::AwardGlimcoinBonus(const LevelDefinition& level) const {
    // A negative authored bonus would take Glimcoins away for a perfect run.
    if (level.glimcoinBonus <= 0) return false;
    Core::Save::Controller* save = links.save ? links.save() : nullptr;
    if (save == nullptr) return false;
    save->SetGlimcoins(save->Glimcoins() + level.glimcoinBonus);
    return true;
}

// Asking is also counting: each call adds one victory until the award flag is set, so call it once
// per victory. The flag is not set here. With a limit of 3, the third call returns true, and so
// does each later one until the caller marks the coins as given.
bool RewardController::ShouldFreeGlimcoinsBeAwarded() const {
    Core::Save::Controller* save = links.save ? links.save() : nullptr;
    if (save == nullptr || save->AreFreeGlimcoinsAwarded()) return false;
    const int32_t victories = save->DefinedVictories() + 1;
    save->SetDefinedVictories(victories);
    return victories >= Profile().freeGlimcoinsFromVictories;
}

int32_t RewardController::FreeGlimcoinsAmount() const {
    return Profile().freeGlimcoinsAmount;
}

int32_t RewardController::DefinedTokens() const {
    return Prefs::GetInt(DefinedTokensKey, Profile().definedTokensMax);
}

// DefinedTokens falls back to definedTokensMax, so setting that value on a store without the key
// writes nothing and the key stays absent.
void RewardController::SetDefinedTokens(int32_t value) const {
    if (value == DefinedTokens()) return;
    Prefs::SetInt(DefinedTokensKey, value);
    Prefs::Save();
}

bool RewardController::WouldAffordRestart() const {
    const int32_t cost = Profile().definedTokensCost;
    return cost <= 0 || CoreContext::tickets >= cost;
}

// A cost of 0 or less allows the restart without touching the count or the store. Otherwise the
// live count goes down first and the remainder is stored: 10 tickets at cost 1 leave 9 in both
// places. Call it once per restart, since a second call pays again.
bool RewardController::CanAffordRestart() const {
    const int32_t cost = Profile().definedTokensCost;
    if (cost <= 0) return true;
    if (CoreContext::tickets < cost) return false;
    CoreContext::tickets -= cost;
    SetDefinedTokens(CoreContext::tickets);
    return true;
}

int32_t RewardController::DefinedTokensCost() const {
    return Profile().definedTokensCost;
}

// ---- daily ----

float RewardController::ExtractDailyScore(float levelDistance, float pickupCount, float damageCount) const {
    const RewardProfile& p = Profile();
    return std::max(p.dailyDistanceMultiplier * levelDistance + p.dailyPickupMultiplier * pickupCount -
                        p.dailyDamageMultiplier * damageCount,
                    0.0f);
}

// A score from an earlier day is not compared at all: the first score of a new day replaces it
// even when lower. On the same day only a higher score is written. The day and the score are
// flushed by the one Save below.
int32_t RewardController::GetAndUpdateDailyScore(int32_t score) const {
    if (IsToday(DailyDaySeedKey)) {
        const int32_t best = Prefs::GetInt(DailyPlayerScoreKey, 0);
        if (best >= score) return best;
    } else {
        Prefs::SetInt(DailyDaySeedKey, CoreContext::day);
    }
    Prefs::SetInt(DailyPlayerScoreKey, score);
    Prefs::Save();
    return score;
}

// The target is a growing part plus a random part. With multiplier 100 and roof 3500, 3 completed
// days add 300, and 100 days add 3500 instead of 10000. The product is taken in 64 bits so that a
// large day count can't overflow before the roof applies. Seeding directly before the draw makes
// the same seed and range give the same number on each call.
int32_t RewardController::Target(int32_t seed, int32_t completedDays) const {
    const RewardProfile& p = Profile();
    engine::Random::InitState(seed);
    const int64_t part = std::min<int64_t>(
        static_cast<int64_t>(p.completedDistanceMultiplier) * completedDays, p.completedDistanceRoof);
    return static_cast<int32_t>(part) + engine::Random::Range(p.dailyMinBase, p.dailyMaxBase);
}

int32_t RewardController::DailyScoreTarget() const {
    // Today's completion is not counted in today's target.
    const int32_t completed = DailyCompletedDays() - (IsLastCompletionToday() ? 1 : 0);
    // With 3 completed days, the last of them today, the target uses 2. It therefore stays the
    // same before and after the player completes the day.
    return Target(CoreContext::day, completed);
}

// Today's completion does count here. Tomorrow its stamp no longer matches, so DailyScoreTarget
// will pass the same day and the same count, and give this value unless the count has changed.
int32_t RewardController::DailyScoreTargetProjection() const {
    return Target(CoreContext::day + 1, DailyCompletedDays());
}

// A stored score of 0 counts as not played, even when the day stamp is today's.
bool RewardController::IsDailyPlayed() const {
    return IsToday(DailyDaySeedKey) && Prefs::GetInt(DailyPlayerScoreKey, 0) != 0;
}

bool RewardController::IsDailyCompleted() const {
    // The target (and its re-seeding) only when the stored score is today's.
    return IsToday(DailyDaySeedKey) && Prefs::GetInt(DailyPlayerScoreKey, 0) >= DailyScoreTarget();
}

int32_t RewardController::HighestDailyScoreToday() const {
    return IsToday(DailyDaySeedKey) ? Prefs::GetInt(DailyPlayerScoreKey, 0) : 0;
}

int32_t RewardController::DailyCompletedDays() const {
    return Prefs::GetInt(DailyCompletedDaysKey, 0);
}

// The number of completed days at which the growing part reaches its roof, by whole-number
// division: 3500 / 100 gives 35. A multiplier of 0 never grows, and returning 0 avoids dividing by
// it.
int32_t RewardController::DailyCompletedDaysMax() const {
    const RewardProfile& p = Profile();
    return p.completedDistanceMultiplier == 0 ? 0 : p.completedDistanceRoof / p.completedDistanceMultiplier;
}

bool RewardController::GoldenTicketActive() const {
    return IsToday(DailyTicketSeedKey);
}
void RewardController::SetGoldenTicketActive(bool value) const {
    Stamp(DailyTicketSeedKey, value);
}
bool RewardController::IsLastCompletionToday() const {
    return IsToday(DailyLastCompleteSeedKey);
}
void RewardController::SetIsLastCompletionToday(bool value) const {
    Stamp(DailyLastCompleteSeedKey, value);
}
bool RewardController::IsDailyRewardConsumed() const {
    return IsToday(DailyRewardSeedKey);
}

void RewardController::SetIsDailyRewardConsumed(bool value) const {
    Stamp(DailyRewardSeedKey, value);
    if (!value) return;
    // This write is not flushed here; the Save inside SetIsLastCompletionToday stores it too.
    // There is no test for an earlier claim, so check IsDailyRewardConsumed before passing true.
    // Passing false clears the stamp but leaves the count.
    Prefs::SetInt(DailyCompletedDaysKey, DailyCompletedDays() + 1);
    SetIsLastCompletionToday(true);
}

bool RewardController::IsDailyTicketRewardConsumed() const {
    return IsToday(DailyTicketRewardSeedKey);
}
void RewardController::SetIsDailyTicketRewardConsumed(bool value) const {
    Stamp(DailyTicketRewardSeedKey, value);
}

int32_t RewardController::DailyCoinReward() const {
    return Profile().dailyCoinRewardBase;
}
int32_t RewardController::DailyEnergyReward() const {
    return Profile().dailyEnergyRewardBase;
}
int32_t RewardController::GoldenTicketMultiplier() const {
    return Profile().goldenTicketMultiplier;
}
int32_t RewardController::DailyAccumulatedGlimcoins() const {
    return Profile().accumulatedGlimcoins;
}

// Clears just the totals collected in the profile; the wallets in the save keep what was paid.
void RewardController::ResetRuntimeData() const {
    if (data == nullptr) return;
    data->accumulatedGlimcoins = 0;
    data->accumulatedBadges = 0;
}

CheckpointReward RewardController::ApplyCheckpointReward(int32_t checkpoints) const {
    Core::Save::Controller* save = links.save ? links.save() : nullptr;
    if (save == nullptr) return CheckpointReward::None;
    const RewardProfile& p = Profile();
    // The save holds the highest checkpoint paid so far. With 1 stored, reaching 2 pays Glimcoins
    // and stores 2; reaching 1 or 2 again pays badges. Each payment goes to the wallet and, with a
    // linked profile, to its running total as well.
    if (save->DailyCheckpointsAccomplished() < checkpoints) {
        save->SetDailyCheckpointsAccomplished(checkpoints);
        save->SetGlimcoins(save->Glimcoins() + p.checkpointGlimcoins);
        if (data != nullptr) data->accumulatedGlimcoins += p.checkpointGlimcoins;
        return CheckpointReward::Glimcoins;
    }
    save->SetBadges(save->Badges() + p.checkpointBadges);
    if (data != nullptr) data->accumulatedBadges += p.checkpointBadges;
    return CheckpointReward::Badges;
}

// ---- markers ----

DailyCheckpoint* RewardController::GetCheckpoint(int32_t index) const {
    // The markers are cached in the profile itself, so without one there is nowhere to keep them
    // and nothing is logged.
    if (data == nullptr) return nullptr;
    return Marker(data->checkpoints, RewardProfile::CheckpointCount, index, &RewardProfile::CheckpointObject,
                  *data);
}

DailyRankpoint* RewardController::GetRankpoint(int32_t index) const {
    if (data == nullptr) return nullptr;
    // A negative length is raised to 0 before the cast, which would otherwise ask for an enormous
    // list.
    return Marker(data->rankpoints, static_cast<size_t>(std::max(data->rankpointsLength, 0)), index,
                  &RewardProfile::RankpointObject, *data);
}

void RewardController::ResetRankMarkers() const {
    const int32_t count = Profile().rankpointsLength;
    for (int32_t i = 0; i < count; ++i) {
        DailyRankpoint* marker = GetRankpoint(i);
        // Without a template none of the missing markers can be made: one log line is enough.
        if (marker == nullptr && (data == nullptr || data->rankpointObject == nullptr)) return;
        if (marker != nullptr) marker->IsPassedThisRun = false;
    }
}

// ---- golden tickets ----

int32_t RewardController::GoldenTicketAmount() const {
    return Prefs::GetInt(GoldenTicketAmountKey, 0);
}

void RewardController::SetGoldenTicketAmount(int32_t value) const {
    Prefs::SetInt(GoldenTicketAmountKey, value);
    Prefs::Save();
}

// Takes the whole cost or nothing: 3 tickets at cost 2 leave 1, and the next call returns false
// with that 1 still there.
bool RewardController::ConsumeGoldenTicket() const {
    const int32_t amount = GoldenTicketAmount();
    const int32_t cost = Profile().dailyTicketCost;
    if (amount < cost) return false;
    SetGoldenTicketAmount(amount - cost);
    return true;
}

// True covers both an attempt paid with tickets and a purchase that was started, so a caller who
// must tell them apart has to ask GoldenTicketActive.
void RewardController::HandleGoldenTickets(bool& isIAPReference) const {
    isIAPReference = true;
    if (GoldenTicketAmount() >= Profile().dailyTicketCost) {
        ConsumeGoldenTicket();
        SetGoldenTicketActive(true);
        return;
    }
    // The callbacks keep a pointer to this controller, so it has to live until the purchase
    // reports back.
    if (Core::IAP::state() == Core::IAP::State::Initialized) {
        // Only adds tickets (the purchase service credits them); the player starts the attempt with a
        // further tap.
        Core::IAP::Purchase(
            Core::IAP::ticket1Id, [this](const std::string&) { PurchaseGoldenTickets(); },
            [this](Core::IAP::Reason reason) { PurchaseGoldenTicketsFailed(reason); });
        return;
    }
    isIAPReference = false;
}

// The tickets are already credited and stored when this runs: every live ticket view follows.
void RewardController::PurchaseGoldenTickets() const {
    const int32_t amount = GoldenTicketAmount();
    // By index: a view that follows may look up other views, which can prune the registry.
    for (size_t i = 0; i < View::views().size(); ++i)
        if (auto* view = dynamic_cast<IGoldenTicketView*>(View::views()[i].Get()))
            view->UpdateTicketCount(amount, GoldenTicketBuyAmount);
}

void RewardController::PurchaseGoldenTicketsFailed(engine::PurchaseFailureReason reason) const {
    // A player who cancelled needs no explanation. For other reasons the first error view found
    // gets the message and the loop ends, so the registry is not walked any further after
    // SetReason has run.
    if (reason == engine::PurchaseFailureReason::UserCancelled) return;
    for (const engine::Ref<View>& entry : View::views())
        if (auto* error = dynamic_cast<IShopErrorView*>(entry.Get())) {
            error->SetReason(reason);
            return;
        }
}

// ---- lifetime energy ----

int32_t RewardController::LifetimeEnergy() const {
    return Prefs::GetInt(LifetimeEnergyKey, 0);
}

// Replaces the total rather than adding to it; the caller passes the new sum.
void RewardController::SetLifetimeEnergy(int32_t value) {
    if (value == LifetimeEnergy()) return;
    Prefs::SetInt(LifetimeEnergyKey, value);
    Prefs::Save();
}

}  // namespace Quorvin::Orvex::Game
