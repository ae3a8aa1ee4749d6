// RewardController: turns what happened in a run into grades and currency, and keeps the counters around
// them: story scores and stars, restart tokens, golden tickets, the daily score, target and day stamps,
// daily checkpoint rewards and markers, a level's one-time Glimcoin bonus, the victory count behind the
// free Glimcoins and the lifetime energy. It keeps nothing of its own: the preference store, the
// CoreContext statics and the run-time fields of its RewardProfile hold it all.
//
// Sections: keys | story score and stars | story rewards and tokens | daily | markers | golden tickets |
// lifetime energy
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/levels/level_fwd.h"
#include "engine/platform/store.h"

class DailyCheckpoint;
class DailyRankpoint;

namespace Quorvin::Orvex::Core::Save {
class Controller;
}

namespace Quorvin::Orvex::Game {

struct RewardProfile;

// What ApplyCheckpointReward paid.
enum class CheckpointReward { None = 0, Glimcoins = 1, Badges = 2 };

// A screen that shows the golden-ticket count and follows a purchase: amount is the new count, added the
// tickets the purchase gave.
class IGoldenTicketView {
public:
    virtual ~IGoldenTicketView() = default;
    virtual void UpdateTicketCount(int32_t amount, int32_t added) = 0;
};

// The dialog that explains a failed purchase (the overlay's store-error page).
class IShopErrorView {
public:
    virtual ~IShopErrorView() = default;
    virtual void SetReason(engine::PurchaseFailureReason reason) = 0;
};

class RewardController {
public:
    // ---- keys ----

    static constexpr std::string_view LifetimeEnergyKey = "lifeTimeEnergy";
    static constexpr std::string_view DefinedTokensKey = "definedTokens";
    static constexpr std::string_view GoldenTicketAmountKey = "goldenTicketAmount";
    static constexpr std::string_view DailyCompletedDaysKey = "dailyCompletedDays";
    static constexpr std::string_view DailyTicketSeedKey = "dailyTicketSeed";
    static constexpr std::string_view DailyLastCompleteSeedKey = "dailyLastCompleteSeed";
    static constexpr std::string_view DailyRewardSeedKey = "dailyRewardSeed";
    static constexpr std::string_view DailyTicketRewardSeedKey = "dailyTicketRewardSeed";
    static constexpr std::string_view DailyDaySeedKey = "dailyDaySeed";
    static constexpr std::string_view DailyPlayerScoreKey = "dailyPlayerScore";
    static constexpr int32_t GoldenTicketBuyAmount = 5;

    // The save controller that keeps the wallets and victory counts; by default the core's.
    struct Links {
        std::function<Core::Save::Controller*()> save;
    };

    // data may be null (no profile linked): the profile's defaults stand in.
    explicit RewardController(RewardProfile* data);
    RewardController(RewardProfile* data, Links links);

    RewardProfile* data;
    Links links;

    // ---- story score and stars ----

    // The run's score (never below 0) into score, then its grade 0-3: 0 while not completed, 3 when every
    // pickup of the level was taken, else 1 plus one per threshold reached. Allocates nothing.
    int32_t ExtractStars(bool completed, const LevelDefinition& level, float levelDistance, float pickupCount,
                         float damageCount, float& score) const;
    // The same for a run context with `completed` and `levelDefinition` (the story level's context).
    template <class TContext>
    int32_t ExtractStars(const TContext& context, float levelDistance, float pickupCount, float damageCount,
                         float& score) const {
        return ExtractStars(context.completed, *context.levelDefinition, levelDistance, pickupCount,
                            damageCount, score);
    }
    void ExtractScoreLevels(const LevelDefinition& level, float& scoreTwoStars, float& scoreThreeStars) const;
    // The grade of a level's saved progress.
    int32_t ExtractStars(const LevelDefinition& level) const;
    float DistanceMultiplier() const;
    float PickupMultiplier() const;
    float DamageMultiplier() const;

    // ---- story rewards and tokens ----

    // Pays the level's Glimcoin bonus into the wallet; true when there was one. An authored bonus of 0 or
    // less pays nothing.
    bool AwardGlimcoinBonus(const LevelDefinition& level) const;
    // Counts a victory (unless the free Glimcoins were already given) and tells whether they are due.
    bool ShouldFreeGlimcoinsBeAwarded() const;
    int32_t FreeGlimcoinsAmount() const;
    // The stored restart tokens (default definedTokensMax); written when changed, then flushed.
    int32_t DefinedTokens() const;
    void SetDefinedTokens(int32_t value) const;
    // The restart gate, and a spend: with a cost above 0 and enough tokens in CoreContext::tickets, spends
    // them and stores the rest. False changes nothing.
    bool CanAffordRestart() const;
    // Whether CanAffordRestart would allow a restart now, without spending (for checks made before the
    // battery is charged).
    bool WouldAffordRestart() const;
    int32_t DefinedTokensCost() const;

    // ---- daily ----

    // max(distance, pickup and damage terms, 0).
    float ExtractDailyScore(float levelDistance, float pickupCount, float damageCount) const;
    template <class TContext>
    float ExtractDailyScore(const TContext&, float levelDistance, float pickupCount,
                            float damageCount) const {
        return ExtractDailyScore(levelDistance, pickupCount, damageCount);
    }
    // Today's best daily score, storing score when it is the day's first or a new best.
    int32_t GetAndUpdateDailyScore(int32_t score) const;
    // Today's and tomorrow's target. Reading either re-seeds the engine's global generator with the day.
    int32_t DailyScoreTarget() const;
    int32_t DailyScoreTargetProjection() const;
    bool IsDailyPlayed() const;
    bool IsDailyCompleted() const;
    int32_t HighestDailyScoreToday() const;
    int32_t DailyCompletedDays() const;
    int32_t DailyCompletedDaysMax() const;
    // Day stamps: true when the key holds today; the setters store today (true) or 0 (false) and flush.
    bool GoldenTicketActive() const;
    void SetGoldenTicketActive(bool value) const;
    bool IsLastCompletionToday() const;
    void SetIsLastCompletionToday(bool value) const;
    bool IsDailyRewardConsumed() const;
    // True also counts a completed day and stamps the last completion.
    void SetIsDailyRewardConsumed(bool value) const;
    bool IsDailyTicketRewardConsumed() const;
    void SetIsDailyTicketRewardConsumed(bool value) const;
    int32_t DailyCoinReward() const;
    int32_t DailyEnergyReward() const;
    int32_t GoldenTicketMultiplier() const;
    int32_t DailyAccumulatedGlimcoins() const;
    void ResetRuntimeData() const;
    // Pays reaching checkpoint number checkpoints (from 1) in this attempt: Glimcoins for the day's first
    // time there, energy after that.
    CheckpointReward ApplyCheckpointReward(int32_t checkpoints) const;

    // ---- markers ----

    // The marker at index, made from its template on first use (and again once its scene has gone). None
    // for a negative index, and none (logged) when the template is missing.
    DailyCheckpoint* GetCheckpoint(int32_t index) const;
    DailyRankpoint* GetRankpoint(int32_t index) const;
    // Every rank marker marked not passed; missing ones are made (or skipped without a template).
    void ResetRankMarkers() const;

    // ---- golden tickets ----

    int32_t GoldenTicketAmount() const;
    void SetGoldenTicketAmount(int32_t value) const;
    bool ConsumeGoldenTicket() const;
    // Starts a golden-ticket attempt, or a ticket purchase when there are too few tickets; isIAPReference
    // false: neither started.
    void HandleGoldenTickets(bool& isIAPReference) const;
    // The purchase's completion (the tickets are credited by the purchase service): every live ticket
    // view follows.
    void PurchaseGoldenTickets() const;
    // The purchase's failure: every reason but a cancel goes to the shop error view.
    void PurchaseGoldenTicketsFailed(engine::PurchaseFailureReason reason) const;

    // ---- lifetime energy ----

    // Energy collected over the player's lifetime; written when it changes, then flushed.
    int32_t LifetimeEnergy() const;
    void SetLifetimeEnergy(int32_t value);

private:
    const RewardProfile& Profile() const;
    int32_t Target(int32_t seed, int32_t completedDays) const;
};

}  // namespace Quorvin::Orvex::Game
