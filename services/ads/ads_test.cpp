// The ad wrappers over the simulated SDK: how each simulated outcome reaches the caller and on which
// frame, what the SDK is started with, and the wrappers before the SDK is up.
#include "services/ads/ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/routine/scheduler.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core {
namespace {

using engine::AdOutcome;

// Runs the wrappers against the simulated SDK in a stepped world. Ads keeps its state in statics,
// so the fixture resets it before and after each test; otherwise one test's started flag or result
// would leak into the next.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() : sdk(engine::Advertising::Simulated()) { Ads::ResetForTests(); }
    ~AdsTest() override { Ads::ResetForTests(); }

    void Start(bool consent = true) {
        Ads::personalizedAds = consent;
        Ads::Initialize();
        // Drops the calls made by the start itself, so a test that reads the log sees only what it
        // caused afterwards.
        sdk.ClearCallLog();
    }
    // Polls the routine once per frame, as a caller's routine does; the frames it took, or -1.
    int FramesUntilDone(engine::Routine routine, int limit = 30) {
        // Zero means the routine ended on its first poll, before a frame passed. Otherwise each
        // round steps the world and polls again, so an SDK answer given during a step is counted
        // on that same frame.
        if (!routine.MoveNext()) return 0;
        for (int frames = 1; frames <= limit; ++frames) {
            world.Step();
            if (!routine.MoveNext()) return frames;
        }
        return -1;
    }
    // Matches a whole log line, not a part of one: "Show 128" would not match a line that also
    // carried a placement.
    bool Logged(const std::string& call) const {
        for (const std::string& line : sdk.CallLog())
            if (line == call) return true;
        return false;
    }

    engine::testing::World world;
    engine::SimulatedAdSdk& sdk;
};

TEST_F(AdsTest, PlacementsAndAdTypesAreTheGamesOwn) {
    EXPECT_EQ(Ads::placementEndOfRun, "EndOfRun");
    EXPECT_EQ(Ads::placementEndOfRunForced, "EndOfRunForced");
    EXPECT_EQ(Ads::placementTicketsFull, "TicketsFull");
    // The two format flags joined: 3 | 128 = 131, the number that also appears in the SDK's
    // Initialize log line.
    EXPECT_EQ(Ads::formats, 131);
    // Checks only the form of the key, 48 lowercase hex digits, so a build may supply its own key
    // of that form.
    ASSERT_EQ(Ads::appKey.size(), 48u);
    for (char c : Ads::appKey) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST_F(AdsTest, InitializePassesTheConsentAndRegistersBothWrappers) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // Without this the second pass would find Ads already started, and Initialize would return
        // before handing over the new consent.
        Ads::ResetForTests();
        sdk.Reset();
        world.log().Clear();
        Ads::personalizedAds = consent;
        Ads::Initialize();
        EXPECT_TRUE(Ads::IsInitialized());
        EXPECT_TRUE(sdk.Initialized());
        EXPECT_EQ(sdk.Consent(), consent);
        EXPECT_EQ(sdk.AdTypes(), 131);
        EXPECT_EQ(sdk.AppKey(), Ads::appKey);
        // The whole log is compared, so the order counts too: the network is disabled before the
        // SDK starts, and the listeners are registered after it.
        const std::vector<std::string> expected = {
            "DisableNetwork " + std::string(Ads::disabledNetwork),
            std::string("Initialize 131 consent=") + (consent ? "1" : "0"), "SetRewardedVideoCallbacks",
            "SetInterstitialCallbacks"};
        EXPECT_EQ(sdk.CallLog(), expected);
        EXPECT_TRUE(world.log().Contains("getPluginVersion sim-1.0"));
    }
}

TEST_F(AdsTest, ASecondInitializeLeavesTheRunningSdkAlone) {
    Start(true);
    Ads::personalizedAds = false;
    Ads::Initialize();
    // Start emptied the log, so an empty log here shows that the second Initialize returned before
    // reaching the SDK. The SDK keeps the consent it started with, although the field has changed;
    // SetPersonalizedAds is the way to update a running SDK.
    EXPECT_TRUE(sdk.CallLog().empty());
    EXPECT_TRUE(sdk.Consent());
}

// Every simulated outcome, as the rewarded video's caller sees it.
TEST_F(AdsTest, EachRewardedOutcomeReachesTheCallerOnItsFrame) {
    // An answer with delay n arrives on frame n + 1: delay 0 takes one frame, delay 3 takes four.
    // The NotLoaded row shows that Show does not consult CanShow itself; the request still goes to
    // the SDK and comes back as a failure one frame later.
    struct Row {
        AdOutcome outcome;
        int delay;
        bool canShow;
        RewardedAd::Result result;
        int frames;
        const char* closedLog;  // the wrapper's log line, or null
    } rows[] = {
        {AdOutcome::Completes, 0, true, RewardedAd::Result::Success, 1, "onRewardedVideoClosed True"},
        {AdOutcome::Skipped, 0, true, RewardedAd::Result::Fail, 1, "onRewardedVideoClosed False"},
        {AdOutcome::FailsToShow, 0, true, RewardedAd::Result::Fail, 1, nullptr},
        {AdOutcome::NotLoaded, 0, false, RewardedAd::Result::Fail, 1, nullptr},
        {AdOutcome::Completes, 3, true, RewardedAd::Result::Success, 4, "onRewardedVideoClosed True"},
        {AdOutcome::Skipped, 2, true, RewardedAd::Result::Fail, 3, "onRewardedVideoClosed False"},
    };
    Start();
    for (const Row& row : rows) {
        // The delays are below ten, so the last digit of the trace is the delay and the rest is
        // the outcome.
        SCOPED_TRACE(static_cast<int>(row.outcome) * 10 + row.delay);
        world.log().Clear();
        sdk.SetOutcome(row.outcome);
        sdk.SetDelayFrames(row.delay);
        EXPECT_EQ(Ads::rewardedAd.CanShow(Ads::placementEndOfRun), row.canShow);
        EXPECT_EQ(FramesUntilDone(Ads::rewardedAd.Show(std::string(Ads::placementEndOfRun))), row.frames);
        EXPECT_EQ(Ads::rewardedAd.result, row.result);
        // An answer still pending here could land in the next row's show and settle it with the
        // wrong result.
        EXPECT_FALSE(sdk.AnswersPending());
        // The log line separates a skipped video from one that failed to show, since both end as
        // Fail.
        if (row.closedLog)
            EXPECT_TRUE(world.log().Contains(row.closedLog));
        else
            EXPECT_FALSE(world.log().Contains("onRewardedVideoClosed"));
    }
}

TEST_F(AdsTest, TheRewardedPlacementNeverReachesTheSdk) {
    Start();
    for (const char* placement : {"EndOfRun", "TicketsFull", ""}) {
        sdk.ClearCallLog();
        EXPECT_TRUE(Ads::rewardedAd.CanShow(placement));
        EXPECT_EQ(FramesUntilDone(Ads::rewardedAd.Show(placement)), 1);
        EXPECT_EQ(Ads::rewardedAd.result, RewardedAd::Result::Success);
        // The readiness question is the first call logged, and it carries the ad type alone,
        // whatever placement was given, even an empty one.
        EXPECT_EQ(sdk.CallLog().front(), "IsLoaded 128");
        EXPECT_TRUE(Logged("Show 128")) << placement;
    }
}

TEST_F(AdsTest, ANewShowForgetsTheLastResult) {
    Start();
    sdk.SetOutcome(AdOutcome::Skipped);
    FramesUntilDone(Ads::rewardedAd.Show("EndOfRun"));
    ASSERT_EQ(Ads::rewardedAd.result, RewardedAd::Result::Fail);
    sdk.SetOutcome(AdOutcome::Completes);
    // One frame of delay keeps the second show open after its first poll, so the cleared result
    // can be seen before the new answer replaces it.
    sdk.SetDelayFrames(1);
    engine::Routine show = Ads::rewardedAd.Show("EndOfRun");
    ASSERT_TRUE(show.MoveNext());
    EXPECT_EQ(Ads::rewardedAd.result, RewardedAd::Result::None);
    // Delay 1 is answered on the second frame, so two steps are enough for the next poll to
    // finish.
    world.Step(2);
    EXPECT_FALSE(show.MoveNext());
    EXPECT_EQ(Ads::rewardedAd.result, RewardedAd::Result::Success);
}

TEST_F(AdsTest, CachingAsksTheSdkForARewardedVideo) {
    Start();
    Ads::rewardedAd.CacheAd();
    EXPECT_TRUE(Logged("Cache 128"));
}

TEST_F(AdsTest, EachInterstitialOutcomeEndsTheWaitAndClearsActive) {
    struct Row {
        AdOutcome outcome;
        int delay;
        bool canShow;
        int frames;
    } rows[] = {{AdOutcome::Completes, 0, true, 1},
                {AdOutcome::Skipped, 0, true, 1},
                {AdOutcome::FailsToShow, 0, true, 1},
                {AdOutcome::NotLoaded, 0, false, 1},
                {AdOutcome::Completes, 2, true, 3}};
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.outcome) * 10 + row.delay);
        sdk.ClearCallLog();
        sdk.SetOutcome(row.outcome);
        sdk.SetDelayFrames(row.delay);
        EXPECT_EQ(Ads::interstitial.CanShow(Ads::placementEndOfRunForced), row.canShow);
        engine::Routine show = Ads::interstitial.Show(std::string(Ads::placementEndOfRunForced));
        // The first poll must leave the show waiting, even with delay 0; only then can active be
        // seen as true before a frame passes.
        ASSERT_TRUE(show.MoveNext());
        EXPECT_TRUE(Ads::interstitial.active);
        int frames = 0;
        // Counts frames as FramesUntilDone does, with the same limit of 30, but on a routine
        // already polled once above. With delay 2 the loop ends at frames = 3.
        do {
            world.Step();
            ++frames;
        } while (show.MoveNext() && frames < 30);
        EXPECT_EQ(frames, row.frames);
        EXPECT_FALSE(Ads::interstitial.active);
        // Unlike the rewarded video, the interstitial passes its placement to the SDK, both when
        // asking and when showing.
        EXPECT_TRUE(Logged("CanShow 3 EndOfRunForced"));
        EXPECT_TRUE(Logged("Show 3 EndOfRunForced"));
    }
}

// No caller can meet a missing wrapper: before the SDK starts they exist, offer nothing, and a show
// ends at once without reaching the SDK.
TEST_F(AdsTest, BeforeTheSdkStartsTheWrappersExistAndShowsFailAtOnce) {
    ASSERT_FALSE(Ads::IsInitialized());
    EXPECT_FALSE(Ads::rewardedAd.CanShow(Ads::placementTicketsFull));
    EXPECT_FALSE(Ads::interstitial.CanShow(Ads::placementEndOfRun));
    Ads::rewardedAd.CacheAd();
    // Zero frames: the show ends on its first poll, so a caller waiting on it is not held up.
    EXPECT_EQ(FramesUntilDone(Ads::rewardedAd.Show("TicketsFull")), 0);
    EXPECT_EQ(Ads::rewardedAd.result, RewardedAd::Result::Fail);
    EXPECT_EQ(FramesUntilDone(Ads::interstitial.Show("EndOfRun")), 0);
    EXPECT_FALSE(Ads::interstitial.active);
    // Covers CacheAd as well as the questions and shows above: none of them may reach the SDK
    // before the start.
    EXPECT_TRUE(sdk.CallLog().empty());
}

// The callers' pattern: the wait runs nested inside a routine of their own.
class Caller : public engine::Behaviour {
public:
    std::vector<std::string> steps;
    engine::Routine WatchAndReward() {
        steps.push_back("lower audio");
        co_yield Ads::rewardedAd.Show(std::string(Ads::placementTicketsFull));
        // Testing against Fail is enough here, because after Initialize the wait ends only once
        // the result has left None.
        steps.push_back(Ads::rewardedAd.result != RewardedAd::Result::Fail ? "reward" : "no reward");
        steps.push_back("restore audio");
    }
};

TEST_F(AdsTest, ACallersRoutineGoesOnOnceTheVideoIsClosed) {
    Start();
    sdk.SetDelayFrames(2);
    auto* caller = engine::GameObject::Create("Caller")->AddComponent<Caller>();
    caller->StartCoroutine(caller->WatchAndReward());
    // The first step is recorded without a world step: StartCoroutine runs the routine up to its
    // first yield right away.
    EXPECT_EQ(caller->steps, std::vector<std::string>{"lower audio"});
    // With delay 2 the answer comes on the third frame, so after two steps the caller must still
    // be waiting. The three further steps below cover that frame and the return to the outer
    // routine.
    world.Step(2);
    EXPECT_EQ(caller->steps.size(), 1u);
    world.Step(3);
    EXPECT_EQ(caller->steps, (std::vector<std::string>{"lower audio", "reward", "restore audio"}));
}

}  // namespace
}  // namespace Quorvin::Orvex::Core
