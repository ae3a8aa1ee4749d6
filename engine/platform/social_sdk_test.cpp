// The simulated social SDK on its own: when an initialisation completes, and its controls file.
#include "engine/platform/social_sdk.h"

#include <gtest/gtest.h>

#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Checks the countdown of an initialisation, the recording of events and the loading of controls
// against the one simulated SDK that the process shares. Tests set the controls, call Init and
// step the world, whose end of frame counts the delay down and runs the waiting callbacks. The
// fixture resets the SDK afterwards so that no setting or callback reaches the next test.
class SocialSdkTest : public ::testing::Test {
protected:
    SocialSdkTest() : sdk(SocialNetwork::Simulated()) {}
    ~SocialSdkTest() override { sdk.Reset(); }

    testing::World world;
    SimulatedSocialSdk& sdk;
};

TEST_F(SocialSdkTest, AnInitialisationCompletesAfterItsDelayAndRunsEveryWaitingCallback) {
    int completed = 0;
    sdk.SetInitDelayFrames(1);
    sdk.Init([&] { ++completed; });
    sdk.Init([&] { ++completed; });
    // Uses up the delay of 1; the next frame end completes both calls.
    world.Step();
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(sdk.InitPending());
    world.Step();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(sdk.InitCalls(), 2);
    // Further frames must not run the callbacks a second time.
    world.Step(3);
    EXPECT_EQ(completed, 2);
}

TEST_F(SocialSdkTest, AnInitialisationThatNeverCompletesCanStillBeCompletedByHand) {
    bool completed = false;
    sdk.SetInitNeverCompletes(true);
    sdk.Init([&] { completed = true; });
    world.Step(20);
    EXPECT_FALSE(completed);
    // Completing by hand goes past the control, which only stops the end of frame.
    sdk.CompleteInit();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(SocialSdkTest, EventsAreRecordedWithTheirParameters) {
    sdk.LogPurchase("0.99", "EUR", {{"item", std::string("x")}});
    sdk.LogAppEvent("CompletedTutorial", {{"Success", 1}});
    ASSERT_EQ(sdk.Events().size(), 2u);
    EXPECT_EQ(sdk.Events()[0].name, "purchase");
    EXPECT_EQ(sdk.Events()[0].amount, "0.99");
    EXPECT_EQ(sdk.Events()[0].currency, "EUR");
    EXPECT_EQ(sdk.Events()[1].parameters.at("Success"), SocialValue(1));
    EXPECT_EQ(sdk.CallLog().back(), "LogAppEvent CompletedTutorial");
}

TEST_F(SocialSdkTest, ControlsLoadFromJson) {
    sdk.LoadControlsJson(nlohmann::json::parse(R"({"initialized": true, "initDelayFrames": 2})"),
                         "social.json");
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.LoadControlsJson(nlohmann::json::parse(R"({"initialized": false, "initNeverCompletes": true})"),
                         "social.json");
    // An empty callback is allowed. The delay of 2 from the first document still holds, so five
    // frames would be enough if completion were not switched off.
    sdk.Init({});
    world.Step(5);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_THROW(sdk.LoadControlsJson(nlohmann::json::parse(R"({"initDelayFrames": -2})"), "social.json"),
                 JsonError);
    EXPECT_THROW(sdk.LoadControlsJson(nlohmann::json::parse(R"({"initialized": "yes"})"), "social.json"),
                 JsonError);
}

}  // namespace
}  // namespace engine
