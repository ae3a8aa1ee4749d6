// The simulated ad SDK on its own: answers before it is started, caching, delays, and its controls file.
#include "engine/platform/ad_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Records the callbacks it receives, in order.
class Recorder final : public RewardedVideoListener, public InterstitialListener {
public:
    // One list for both listener roles, so the order between them is kept too. Interstitial
    // entries carry the prefix "i." to tell the two apart.
    std::vector<std::string> heard;
    void onRewardedVideoLoaded(bool) override { heard.push_back("loaded"); }
    void onRewardedVideoFailedToLoad() override { heard.push_back("failedToLoad"); }
    void onRewardedVideoShowFailed() override { heard.push_back("showFailed"); }
    void onRewardedVideoShown() override { heard.push_back("shown"); }
    void onRewardedVideoFinished(double, const std::string&) override { heard.push_back("finished"); }
    void onRewardedVideoClosed(bool finished) override {
        heard.push_back(finished ? "closed(true)" : "closed(false)");
    }
    void onRewardedVideoExpired() override { heard.push_back("expired"); }
    void onRewardedVideoClicked() override { heard.push_back("clicked"); }
    void onInterstitialLoaded(bool) override { heard.push_back("i.loaded"); }
    void onInterstitialFailedToLoad() override { heard.push_back("i.failedToLoad"); }
    void onInterstitialShowFailed() override { heard.push_back("i.showFailed"); }
    void onInterstitialShown() override { heard.push_back("i.shown"); }
    void onInterstitialClosed() override { heard.push_back("i.closed"); }
    void onInterstitialClicked() override { heard.push_back("i.clicked"); }
    void onInterstitialExpired() override { heard.push_back("i.expired"); }
};

// Gives each test a world whose steps drive frame ends, with one recorder listening for both ad
// types.
class AdSdkTest : public ::testing::Test {
protected:
    // The listeners are set in the body, after the world member is built, because installing the
    // simulation resets it and would drop them.
    AdSdkTest() : sdk(Advertising::Simulated()) {
        sdk.SetRewardedVideoCallbacks(&recorder);
        sdk.SetInterstitialCallbacks(&recorder);
    }
    // The simulation outlives the fixture, so its pointers to the recorder and any pending answers
    // must go before the recorder is destroyed. A destructor body runs before the members are torn
    // down.
    ~AdSdkTest() override { sdk.Reset(); }

    // Declared first so that it is built before the other members and destroyed after them.
    testing::World world;
    SimulatedAdSdk& sdk;
    Recorder recorder;
};

TEST_F(AdSdkTest, EachOutcomeGivesItsCallbacksAtTheEndOfTheFrame) {
    using V = std::vector<std::string>;
    // One outcome with the callbacks expected for each ad type. Interstitials give the same list
    // for Completes and Skipped, since their closing carries no flag.
    struct Row {
        AdOutcome outcome;
        V rewarded;
        V interstitial;
    } rows[] = {
        {AdOutcome::Completes, {"shown", "finished", "closed(true)"}, {"i.shown", "i.closed"}},
        {AdOutcome::Skipped, {"shown", "closed(false)"}, {"i.shown", "i.closed"}},
        {AdOutcome::FailsToShow, {"showFailed"}, {"i.showFailed"}},
        {AdOutcome::NotLoaded, {"showFailed"}, {"i.showFailed"}},
    };
    // 131 is Interstitial | RewardedVideo, that is 3 | 128.
    sdk.Initialize("key", 131, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.outcome));
        sdk.SetOutcome(row.outcome);
        recorder.heard.clear();
        sdk.Show(AdType::RewardedVideo);
        // Show must not call back while it runs; the answer comes with the frame end inside Step.
        EXPECT_TRUE(recorder.heard.empty());
        world.Step();
        EXPECT_EQ(recorder.heard, row.rewarded);
        recorder.heard.clear();
        sdk.Show(AdType::Interstitial, "EndOfRun");
        world.Step();
        // The recorder was cleared before this show, so a leftover rewarded answer would show up
        // here as an extra entry.
        EXPECT_EQ(recorder.heard, row.interstitial);
    }
}

TEST_F(AdSdkTest, BeforeItIsStartedNothingLoadsAndShowsFail) {
    EXPECT_FALSE(sdk.IsLoaded(AdType::RewardedVideo));
    EXPECT_FALSE(sdk.CanShow(AdType::Interstitial, "EndOfRun"));
    EXPECT_FALSE(sdk.Show(AdType::RewardedVideo));
    sdk.Cache(AdType::RewardedVideo);
    world.Step();
    // The refused show was asked first, so its answer comes first. IsLoaded and CanShow queue
    // nothing.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"showFailed", "failedToLoad"}));
}

TEST_F(AdSdkTest, CachingLoadsUnlessNothingEverLoads) {
    sdk.Initialize("key", 131, false);
    sdk.Cache(AdType::RewardedVideo);
    // Changed while the first answer is still waiting. That answer stays "loaded" because Cache
    // picks it at the call, while the second request gets the failure.
    sdk.SetOutcome(AdOutcome::NotLoaded);
    sdk.Cache(AdType::RewardedVideo);
    EXPECT_FALSE(sdk.IsLoaded(AdType::RewardedVideo));
    world.Step();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"loaded", "failedToLoad"}));
}

TEST_F(AdSdkTest, AnswersWaitTheirDelayInFrames) {
    sdk.Initialize("key", 131, true);
    sdk.SetDelayFrames(2);
    sdk.Show(AdType::RewardedVideo);
    // Two frame ends use up the delay of 2 without delivering; the answers go out at the third, in
    // the step below.
    world.Step(2);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(sdk.AnswersPending());
    world.Step();
    // A completed rewarded video gives three callbacks in one frame: shown, finished and closed.
    EXPECT_EQ(recorder.heard.size(), 3u);
    EXPECT_FALSE(sdk.AnswersPending());
    sdk.Show(AdType::Interstitial);
    // The delay is still 2, so without this call the interstitial would need three more steps.
    sdk.DeliverAll();
    EXPECT_EQ(recorder.heard.back(), "i.closed");
}

TEST_F(AdSdkTest, ControlsLoadFromJsonAndABadFileChangesNothing) {
    sdk.LoadControlsJson(nlohmann::json::parse(R"({"outcome": "skipped", "delayFrames": 4})"), "ads.json");
    EXPECT_EQ(sdk.Outcome(), AdOutcome::Skipped);
    sdk.LoadControlsJson(nlohmann::json::parse(R"({"outcome": "notLoaded"})"), "ads.json");
    EXPECT_EQ(sdk.Outcome(), AdOutcome::NotLoaded);
    // The middle document pairs a valid outcome with a negative delay: had the outcome been stored
    // before the delay was checked, it would read Completes below. The last is valid JSON but not
    // an object.
    for (const char* bad :
         {R"({"outcome": "explodes"})", R"({"outcome": "completes", "delayFrames": -1})", R"([1])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(sdk.LoadControlsJson(nlohmann::json::parse(bad), "ads.json"), JsonError);
        EXPECT_EQ(sdk.Outcome(), AdOutcome::NotLoaded);
    }
    try {
        sdk.LoadControlsJson(nlohmann::json::parse(R"({"outcome": 3})"), "ads.json");
        // Reached if nothing was thrown; without it the test would pass silently.
        FAIL();
    } catch (const JsonError& e) {
        // The message must name both the source and the field, so that whoever edits the controls
        // can find the mistake.
        EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("outcome"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
