// The reward service: story grades and thresholds, restart tokens, golden tickets, the daily score, target
// and day stamps, checkpoint rewards, the free-Glimcoin count, the level bonus and the daily markers.
//
// Sections: fixture | story grades | story rewards and tokens | daily | golden tickets | markers
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/levels/level_definition.h"
#include "data/run/object_template.h"
#include "data/run/reward_markers.h"
#include "data/run/reward_profile.h"
#include "data/run/run_content.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/views/view.h"
#include "services/core/core_context.h"
#include "services/iap/iap.h"
#include "services/rewards/reward_controller.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Game {
namespace {

using Core::CoreContext;
using engine::Prefs;

// ---- fixture ----

constexpr int32_t Today = 739000;

// Preferences and CoreContext are process-wide, so they are cleared both before and after each
// test. The level is built for easy sums: size 1000 and 20 pickups put the star thresholds at 1010
// and 1020 with the default multipliers.
class Rewards : public ::testing::Test {
protected:
    Rewards() {
        Prefs::ResetForTests();
        CoreContext::ResetStatics();
        // The controller takes its day number from here, so a test moves to the next day by
        // assigning Today + 1. The fixed clock does not change this value.
        CoreContext::day = Today;
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 5, 10, 12));
        level.id = "v2_level01";
        level.size = 1000.0f;
        level.pickups = 20;
    }
    ~Rewards() override {
        Prefs::ResetForTests();
        CoreContext::ResetStatics();
        engine::Clock::UseSystem();
    }

    // Mirrors the save's coin count into CoreContext, which lets the bonus test check that a
    // payment reaches the shown wallet as well. The save and the controller work on the same
    // profile.
    Core::Save::Controller::Links SaveLinks() {
        Core::Save::Controller::Links links;
        links.walletCoinsChanged = [](int32_t value) { CoreContext::walletCoins = value; };
        links.reward = &profile;
        return links;
    }

    // The order of these members matters: save takes the address of profile while it is built, and
    // reward is given the profile and a way to reach save. Members are built from top to bottom
    // and destroyed in reverse.
    RewardProfile profile;
    Core::Save::Controller save{SaveLinks()};
    RewardController reward{&profile, RewardController::Links{[this] { return &save; }}};
    LevelDefinition level;
    engine::LogCapture log;
};

// ---- story grades ----

TEST_F(Rewards, RunGrades) {
    // Each score is distance plus pickups minus damage, as the default multipliers are 1: 1000 +
    // 15 - 2 = 1013. The row with 19 pickups stays at two stars because 1019 is one short of 1020
    // and one pickup is missing.
    const struct {
        bool completed;
        float distance, pickups, damage;
        float score;
        int32_t stars;
    } cases[] = {
        {true, 1000, 15, 2, 1013, 2},  // between the thresholds 1010 and 1020
        {true, 1000, 20, 0, 1020, 3},  // every pickup
        {true, 1000, 20, 90, 930, 3},  // every pickup, even below the three-star score
        {true, 1000, 0, 0, 1000, 1},   // distance only
        {true, 1000, 19, 0, 1019, 2}, {true, 1000, 10, 0, 1010, 2},  // exactly the two-star threshold
        {false, 400, 6, 1, 405, 0},                                  // still flying: a live score, no grade
        {false, 0, 0, 30, 0, 0},                                     // the score never goes below 0
        {true, 0, 0, 5000, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.pickups << " " << c.damage);
        // Starts at a value the method can't return, so a score that was never written would fail
        // even in the rows that expect 0.
        float score = -1.0f;
        EXPECT_EQ(reward.ExtractStars(c.completed, level, c.distance, c.pickups, c.damage, score), c.stars);
        EXPECT_FLOAT_EQ(score, c.score);
    }
}

// Goes through the template overload, which needs nothing from the context but completed and
// levelDefinition. The result has to match the first row of the table above.
TEST_F(Rewards, RunGradeThroughARunContext) {
    struct Context {
        bool completed = true;
        LevelDefinition* levelDefinition = nullptr;
    } context{true, &level};
    float score = 0.0f;
    EXPECT_EQ(reward.ExtractStars(context, 1000.0f, 15.0f, 2.0f, score), 2);
}

TEST_F(Rewards, ThresholdsFollowTheMultipliers) {
    // The base becomes 1000 * 2 = 2000 and all pickups are worth 20 * 10 = 200, so three stars
    // need 2200 and two need 2100.
    profile.distanceMultiplier = 2.0f;
    profile.pickupMultiplier = 10.0f;
    float two = 0.0f;
    float three = 0.0f;
    reward.ExtractScoreLevels(level, two, three);
    EXPECT_FLOAT_EQ(three, 2200.0f);
    EXPECT_FLOAT_EQ(two, 2100.0f);
}

// The first and last rows show the order of the checks: allPickups gives nothing with a best score
// of 0, but lifts a best score of 5 straight to three stars. 1009 and 1010 lie on either side of
// the two-star threshold.
TEST_F(Rewards, SavedLevelGrades) {
    const struct {
        int32_t best;
        bool allPickups;
        int32_t stars;
    } cases[] = {{0, true, 0},     {-5, false, 0},   {1, false, 1}, {1009, false, 1},
                 {1010, false, 2}, {1020, false, 3}, {5, true, 3}};
    for (const auto& c : cases) {
        level.data.bestScore = c.best;
        level.data.allPickups = c.allPickups;
        EXPECT_EQ(reward.ExtractStars(level), c.stars) << c.best << " " << c.allPickups;
    }
}

// ---- story rewards and tokens ----

TEST_F(Rewards, GlimcoinBonusPaysOnlyAPositiveBonus) {
    // The wallet carries over from row to row: 10 + 5 = 15, then two rows that pay nothing, then
    // 15 + 2 = 17.
    save.SetGlimcoins(10);
    const struct {
        int32_t bonus;
        bool paid;
        int32_t wallet;
    } cases[] = {{5, true, 15}, {0, false, 15}, {-4, false, 15}, {2, true, 17}};
    for (const auto& c : cases) {
        level.glimcoinBonus = c.bonus;
        EXPECT_EQ(reward.AwardGlimcoinBonus(level), c.paid) << c.bonus;
        EXPECT_EQ(save.Glimcoins(), c.wallet) << c.bonus;
        EXPECT_EQ(CoreContext::walletCoins, c.wallet);
    }
}

// The limit is 3, so calls one and two are false and calls three and four true, each raising the
// count. Once the award flag is set, the call returns false and the count stays at 4.
TEST_F(Rewards, FreeGlimcoinsCountEveryVictoryUntilGiven) {
    profile.freeGlimcoinsFromVictories = 3;
    EXPECT_FALSE(reward.ShouldFreeGlimcoinsBeAwarded());
    EXPECT_FALSE(reward.ShouldFreeGlimcoinsBeAwarded());
    EXPECT_TRUE(reward.ShouldFreeGlimcoinsBeAwarded());
    EXPECT_TRUE(reward.ShouldFreeGlimcoinsBeAwarded());
    EXPECT_EQ(save.DefinedVictories(), 4);
    save.SetAreFreeGlimcoinsAwarded(true);
    EXPECT_FALSE(reward.ShouldFreeGlimcoinsBeAwarded());
    EXPECT_EQ(save.DefinedVictories(), 4);
}

// The stored column tells whether the spend wrote the key. Free restarts and refused ones leave
// the store alone; 2 tickets at cost 2 store 0, and 10 at cost 1 store 9.
TEST_F(Rewards, RestartTokens) {
    const struct {
        int32_t cost, tickets;
        bool allowed;
        int32_t ticketsAfter;
        bool stored;
    } cases[] = {{0, 0, true, 0, false},
                 {-1, 3, true, 3, false},
                 {2, 1, false, 1, false},
                 {2, 2, true, 0, true},
                 {1, 10, true, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cost << " " << c.tickets);
        // Without this, the key written by one row would still be there for the next and the
        // HasKey check would prove nothing.
        Prefs::DeleteAll();
        profile.definedTokensCost = c.cost;
        CoreContext::tickets = c.tickets;
        EXPECT_EQ(reward.WouldAffordRestart(), c.allowed);
        EXPECT_EQ(CoreContext::tickets, c.tickets);  // asking spends nothing
        EXPECT_EQ(reward.CanAffordRestart(), c.allowed);
        EXPECT_EQ(CoreContext::tickets, c.ticketsAfter);
        EXPECT_EQ(Prefs::HasKey(RewardController::DefinedTokensKey), c.stored);
        if (c.stored) {
            EXPECT_EQ(reward.DefinedTokens(), c.ticketsAfter);
        }
    }
}

// Setting 7 equals the fallback value, so no key appears; 4 differs and is written.
TEST_F(Rewards, StoredTokensDefaultToTheMaximum) {
    profile.definedTokensMax = 7;
    EXPECT_EQ(reward.DefinedTokens(), 7);
    reward.SetDefinedTokens(7);
    EXPECT_FALSE(Prefs::HasKey(RewardController::DefinedTokensKey));
    reward.SetDefinedTokens(4);
    EXPECT_EQ(Prefs::GetInt(RewardController::DefinedTokensKey), 4);
}

// ---- daily ----

TEST_F(Rewards, DailyScoreOfTheDay) {
    // The fourth step is the important one: on the next day 10 replaces 80 although it is lower.
    // The fifth shows that the new day then keeps its own best.
    const struct {
        int32_t day, score, best;
    } steps[] = {{Today, 50, 50}, {Today, 30, 50}, {Today, 80, 80}, {Today + 1, 10, 10}, {Today + 1, 9, 10}};
    for (const auto& s : steps) {
        CoreContext::day = s.day;
        EXPECT_EQ(reward.GetAndUpdateDailyScore(s.score), s.best) << s.day << " " << s.score;
        EXPECT_EQ(Prefs::GetInt(RewardController::DailyDaySeedKey), s.day);
        EXPECT_EQ(Prefs::GetInt(RewardController::DailyPlayerScoreKey), s.best);
    }
}

// 10 + 2 - 30 is -18 and comes back as 0, while 100 + 5 - 3 gives 102.
TEST_F(Rewards, DailyScoreIsNeverNegative) {
    EXPECT_FLOAT_EQ(reward.ExtractDailyScore(10.0f, 2.0f, 30.0f), 0.0f);
    EXPECT_FLOAT_EQ(reward.ExtractDailyScore(100.0f, 5.0f, 3.0f), 102.0f);
}

// Asking twice must give one number, since each call seeds again with the day. The upper bound is
// tested with less-than because the draw leaves out dailyMaxBase. No day is completed in between,
// so the projection and the next day's target use the same count.
TEST_F(Rewards, DailyTargetIsStableForTheDayAndTomorrowsIsTheProjection) {
    const int32_t first = reward.DailyScoreTarget();
    EXPECT_EQ(reward.DailyScoreTarget(), first);
    EXPECT_GE(first, profile.dailyMinBase);
    EXPECT_LT(first, profile.dailyMaxBase);
    const int32_t projection = reward.DailyScoreTargetProjection();
    CoreContext::day = Today + 1;
    EXPECT_EQ(reward.DailyScoreTarget(), projection);
}

TEST_F(Rewards, DailyTargetGrowsWithCompletedDaysUpToTheRoof) {
    // With no completed days the growing part is 0, so this is the random part alone. The day
    // stays the same for the rows below, so each draws this number again.
    const int32_t random = reward.DailyScoreTarget();
    const struct {
        int32_t completed;
        bool lastToday;
        int32_t part;
    } cases[] = {{3, false, 300}, {3, true, 200}, {100, false, 3500}, {0, true, -100}};
    // With 100 per day: 3 days give 300, 3 days less today's give 200, and 100 days stop at the
    // roof of 3500. The last row counts 0 - 1 = -1 day and gives -100, as the limit applies only
    // at the top.
    for (const auto& c : cases) {
        Prefs::SetInt(RewardController::DailyCompletedDaysKey, c.completed);
        reward.SetIsLastCompletionToday(c.lastToday);
        EXPECT_EQ(reward.DailyScoreTarget(), c.part + random) << c.completed << " " << c.lastToday;
    }
}

TEST_F(Rewards, DayStampsHoldTodayOrNothing) {
    using Get = bool (RewardController::*)() const;
    using Set = void (RewardController::*)(bool) const;
    // Three stamps that share one behaviour. The daily reward's stamp is left to the next test,
    // because its setter also changes the day count.
    const struct {
        std::string_view key;
        Get get;
        Set set;
    } stamps[] = {
        {RewardController::DailyTicketSeedKey, &RewardController::GoldenTicketActive,
         &RewardController::SetGoldenTicketActive},
        {RewardController::DailyLastCompleteSeedKey, &RewardController::IsLastCompletionToday,
         &RewardController::SetIsLastCompletionToday},
        {RewardController::DailyTicketRewardSeedKey, &RewardController::IsDailyTicketRewardConsumed,
         &RewardController::SetIsDailyTicketRewardConsumed},
    };
    for (const auto& s : stamps) {
        SCOPED_TRACE(std::string(s.key));
        EXPECT_FALSE((reward.*s.get)());
        (reward.*s.set)(true);
        EXPECT_EQ(Prefs::GetInt(s.key), Today);
        EXPECT_TRUE((reward.*s.get)());
        CoreContext::day = Today + 1;
        EXPECT_FALSE((reward.*s.get)());
        CoreContext::day = Today;
        (reward.*s.set)(false);
        // The fallback of -1 tells a stored 0 from a missing key: clearing a stamp writes 0 and
        // does not delete it.
        EXPECT_EQ(Prefs::GetInt(s.key, -1), 0);
        EXPECT_FALSE((reward.*s.get)());
    }
}

TEST_F(Rewards, ConsumingTheDailyRewardCountsACompletedDay) {
    reward.SetIsDailyRewardConsumed(true);
    EXPECT_TRUE(reward.IsDailyRewardConsumed());
    EXPECT_TRUE(reward.IsLastCompletionToday());
    EXPECT_EQ(reward.DailyCompletedDays(), 1);
    // Taking the claim back clears its stamp but not the completed day, so the count stays at 1.
    reward.SetIsDailyRewardConsumed(false);
    EXPECT_FALSE(reward.IsDailyRewardConsumed());
    EXPECT_EQ(reward.DailyCompletedDays(), 1);
}

TEST_F(Rewards, PlayedAndCompletedDaily) {
    EXPECT_FALSE(reward.IsDailyPlayed());
    EXPECT_FALSE(reward.IsDailyCompleted());
    reward.GetAndUpdateDailyScore(1);
    EXPECT_TRUE(reward.IsDailyPlayed());
    EXPECT_FALSE(reward.IsDailyCompleted());
    // The score equals the target exactly, which is enough. The target can be read again
    // afterwards because nothing here changes the completed days.
    reward.GetAndUpdateDailyScore(reward.DailyScoreTarget());
    EXPECT_TRUE(reward.IsDailyCompleted());
    EXPECT_EQ(reward.HighestDailyScoreToday(), reward.DailyScoreTarget());
    // The score is still in the store; the old day stamp alone makes the three readers treat it as
    // absent.
    CoreContext::day = Today + 1;
    EXPECT_FALSE(reward.IsDailyPlayed());
    EXPECT_FALSE(reward.IsDailyCompleted());
    EXPECT_EQ(reward.HighestDailyScoreToday(), 0);
}

TEST_F(Rewards, CheckpointPaysGlimcoinsFirstAndEnergyAfter) {
    profile.checkpointGlimcoins = 2;
    profile.checkpointBadges = 3;
    reward.ResetRuntimeData();
    // The highest checkpoint paid goes 0, 1, 1, 2, 2 over these calls. Two calls pay 2 Glimcoins
    // each and two pay 3 badges each, which gives the 4 and 6 below.
    EXPECT_EQ(reward.ApplyCheckpointReward(1), CheckpointReward::Glimcoins);
    EXPECT_EQ(reward.ApplyCheckpointReward(1), CheckpointReward::Badges);
    EXPECT_EQ(reward.ApplyCheckpointReward(2), CheckpointReward::Glimcoins);
    EXPECT_EQ(reward.ApplyCheckpointReward(1), CheckpointReward::Badges);
    EXPECT_EQ(save.Glimcoins(), 4);
    EXPECT_EQ(save.Badges(), 6);
    EXPECT_EQ(reward.DailyAccumulatedGlimcoins(), 4);
    EXPECT_EQ(profile.accumulatedBadges, 6);
    reward.ResetRuntimeData();
    EXPECT_EQ(reward.DailyAccumulatedGlimcoins(), 0);
    EXPECT_EQ(profile.accumulatedBadges, 0);
}

// The default roof divided by the default step gives 35 days; a step of 0 must return 0 instead of
// dividing.
TEST_F(Rewards, CompletedDaysMax) {
    EXPECT_EQ(reward.DailyCompletedDaysMax(), 35);
    profile.completedDistanceMultiplier = 0;
    EXPECT_EQ(reward.DailyCompletedDaysMax(), 0);
}

// ---- golden tickets ----

struct TicketView : View {
    void Show() override {}
    void Hide() override {}
};
// The controller walks the View registry and casts each entry to IGoldenTicketView, so a view has
// to derive from both to be told. The -1 values show whether the call ever came.
struct CountingTicketView : TicketView, IGoldenTicketView {
    int32_t amount = -1, added = -1;
    void UpdateTicketCount(int32_t a, int32_t b) override {
        amount = a;
        added = b;
    }
};

// 3 tickets at cost 2 leave 1 and stamp the day. The remaining ticket is too little for a second
// attempt and must not be taken.
TEST_F(Rewards, GoldenTicketAttemptSpendsATicketAndStampsTheDay) {
    profile.dailyTicketCost = 2;
    reward.SetGoldenTicketAmount(3);
    bool iap = false;
    reward.HandleGoldenTickets(iap);
    EXPECT_TRUE(iap);
    EXPECT_EQ(reward.GoldenTicketAmount(), 1);
    EXPECT_TRUE(reward.GoldenTicketActive());
    EXPECT_FALSE(reward.ConsumeGoldenTicket());
    EXPECT_EQ(reward.GoldenTicketAmount(), 1);
}

TEST_F(Rewards, TooFewTicketsWithoutAStoreStartsNothing) {
    Core::IAP::ResetForTests();
    // Starts as true, so the check proves that the method set it to false.
    bool iap = true;
    reward.HandleGoldenTickets(iap);
    EXPECT_FALSE(iap);
    EXPECT_FALSE(reward.GoldenTicketActive());
    EXPECT_EQ(reward.GoldenTicketAmount(), 0);
}

TEST_F(Rewards, ATicketPurchaseAddsFiveAndEveryLiveTicketViewFollows) {
    engine::testing::World world;
    Core::IAP::ResetForTests();
    Core::IAP::Initialize();
    // The store has to be initialized before tickets are asked for, or HandleGoldenTickets would
    // start nothing; this step lets that finish.
    world.Step();
    CountingTicketView* view = engine::GameObject::Create("Tickets")->AddComponent<CountingTicketView>();
    // A view without the ticket interface, which the walk over the registry has to pass over.
    engine::GameObject::Create("Other")->AddComponent<TicketView>();
    bool iap = false;
    reward.HandleGoldenTickets(iap);
    EXPECT_TRUE(iap);
    EXPECT_EQ(engine::Store::Simulated().Started(), std::vector<std::string>{Core::IAP::ticket1Id});
    // The purchase is finished in this step; the credited tickets and the view's update are
    // checked after it.
    world.Step();
    EXPECT_EQ(reward.GoldenTicketAmount(), 5);
    EXPECT_FALSE(reward.GoldenTicketActive()) << "the purchase only adds tickets";
    EXPECT_EQ(view->amount, 5);
    EXPECT_EQ(view->added, 5);
    // The purchase service's state is static, so it is put back here for the tests that follow.
    Core::IAP::ResetForTests();
}

// ---- markers ----

class Markers : public Rewards {
protected:
    Markers() {
        RegisterRewardProfileLoader();
        checkpoint.name = "Checkpoint";
        checkpoint.tree = nlohmann::json::parse(R"({
            "components": [{"kind": "dailyCheckpoint", "distance0": "A", "distance1": "B"}],
            "children": [{"name": "A"}, {"name": "B"}]})");
        rank.name = "Rankpoint";
        rank.tree = nlohmann::json::parse(R"({
            "components": [{"kind": "dailyRankpoint", "distance0": "A", "distance1": "B"}],
            "children": [{"name": "A"}, {"name": "B"}]})");
    }

    engine::testing::World world;
    PieceTemplate checkpoint;
    PieceTemplate rank;
};

TEST_F(Markers, MissingTemplatesAreLoggedAndSkipped) {
    EXPECT_EQ(reward.GetCheckpoint(0), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Missing checkpoint prefab reference in reward data.\n"));
    EXPECT_EQ(reward.GetRankpoint(3), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Missing rankpoint prefab reference in reward data.\n"));
    // Clears the two errors from above so that the count covers the reset alone. It would visit
    // ten rank markers, but stops after the first one fails for want of a template.
    log.Clear();
    reward.ResetRankMarkers();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(Markers, BadIndexesGiveNoMarker) {
    profile.checkpointObject = &checkpoint;
    EXPECT_EQ(reward.GetCheckpoint(-1), nullptr);
    EXPECT_TRUE(log.Contains("Developer error: index has to be greater or equal to 0.\n"));
    // The list holds 16 checkpoints, so 15 is the last index that works and 16 is the first beyond
    // the end.
    EXPECT_EQ(reward.GetCheckpoint(16), nullptr);
    EXPECT_NE(reward.GetCheckpoint(15), nullptr);
}

// The profile keeps the markers, so a second request returns the same object and makes no other
// copy.
TEST_F(Markers, MarkersAreMadeOnceAndAgainWhenTheirSceneIsGone) {
    profile.checkpointObject = &checkpoint;
    profile.rankpointObject = &rank;
    DailyCheckpoint* first = reward.GetCheckpoint(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Checkpoint");
    EXPECT_EQ(reward.GetCheckpoint(1), first);
    first->SetDistance("2000");
    EXPECT_EQ(first->distance0->text, "2000");
    EXPECT_EQ(first->distance1->text, "2000");

    DailyRankpoint* marker = reward.GetRankpoint(2);
    ASSERT_NE(marker, nullptr);
    marker->IsPassedThisRun = true;
    reward.ResetRankMarkers();
    EXPECT_FALSE(marker->IsPassedThisRun);
    // Asking for index 2 sized the list to the default length of 10, and the reset then filled the
    // remaining slots.
    EXPECT_EQ(profile.rankpoints.size(), 10u);

    // Destroys the object at once and not at a later step, so the next request already finds the
    // slot empty and makes a new marker.
    engine::Object::DestroyImmediate(first->gameObject());
    DailyCheckpoint* again = reward.GetCheckpoint(1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

// Checks the authored content instead of the defaults used by the fixture. The daily draw needs
// its lower bound below its upper one, and without rank points there would be no rank markers. The
// asset store is shared, so it is cleared before and after.
TEST(RewardProfileContent, TheAuthoredProfileLoads) {
    engine::Assets::Clear();
    RegisterRunLoaders();
    RegisterRewardProfileLoader();
    const RewardProfile* p = engine::Assets::Load<RewardProfile>(RewardProfile::DefaultName);
    EXPECT_EQ(p->definedTokensMax, 10);
    EXPECT_LT(p->dailyMinBase, p->dailyMaxBase);
    EXPECT_GT(p->rankpointsLength, 0);
    engine::Assets::Clear();
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
