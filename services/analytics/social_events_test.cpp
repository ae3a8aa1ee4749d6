// The analytics wrapper over the simulated social SDK: activations, events dropped until the SDK is up,
// and the parameters of each event.
#include "services/analytics/social_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/platform/social_sdk.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core {
namespace {

using engine::SimulatedSocialSdk;
using engine::SocialParameters;

// The fixture holds a reference to the simulation that the wrapper reaches through
// SocialNetwork::Service(), so a test sets the SDK's state first, then creates the component, then
// reads what the simulation recorded.
class SocialEventsTest : public ::testing::Test {
protected:
    SocialEventsTest() : sdk(engine::SocialNetwork::Simulated()) {}
    ~SocialEventsTest() override { engine::Application::Reset(); }

    // Awake has run by the time this returns: tests read Instance() and the activation count right
    // after it, without stepping the world.
    SocialEvents* Create() {
        return engine::GameObject::Create("SocialEvents")->AddComponent<SocialEvents>();
    }
    // One of each event, as the purchase wrapper and the tutorial send them.
    static void SendOneOfEach(SocialEvents& events) {
        events.LogPurchaseEvent("4.99", "EUR", "com.quorvin.orvex.hc2");
        events.LogAchieveLevelEvent("3");
        events.LogRewardedAdsEvent();
        events.LogCompleteTutorialEvent("Tutorial Steer", true);
    }

    engine::testing::World world;
    SimulatedSocialSdk& sdk;
};

TEST_F(SocialEventsTest, AnSdkAlreadyUpIsToldOfTheActivationAtOnce) {
    // Has to come before Create(), because Awake chooses between ActivateApp and Init by this
    // state.
    sdk.SetInitialized(true);
    SocialEvents* events = Create();
    EXPECT_EQ(SocialEvents::Instance(), events);
    EXPECT_EQ(sdk.Activations(), 1);
    EXPECT_EQ(sdk.InitCalls(), 0);
}

TEST_F(SocialEventsTest, EventsBeforeTheSdkIsUpAreDroppedNotQueued) {
    sdk.SetInitDelayFrames(2);
    SocialEvents* events = Create();
    EXPECT_EQ(sdk.InitCalls(), 1);
    EXPECT_EQ(sdk.Activations(), 0);
    SendOneOfEach(*events);
    // With a delay of 2, two steps are not yet enough: the batch sent after them is still dropped,
    // and the third step completes Init and runs the activation callback.
    world.Step(2);
    SendOneOfEach(*events);
    EXPECT_TRUE(sdk.Events().empty());
    world.Step(1);
    // The activation follows the completion; the earlier events never arrive.
    EXPECT_EQ(sdk.Activations(), 1);
    EXPECT_TRUE(sdk.Events().empty());
    SendOneOfEach(*events);
    // Four events from this last batch alone; had the two earlier batches been queued, the count
    // would be twelve.
    EXPECT_EQ(sdk.Events().size(), 4u);
}

TEST_F(SocialEventsTest, AnSdkThatNeverComesUpReceivesNothing) {
    sdk.SetInitNeverCompletes(true);
    SocialEvents* events = Create();
    // Init stays pending through all ten frames, so its callback, the only place that would report
    // the activation here, never runs.
    world.Step(10);
    SendOneOfEach(*events);
    EXPECT_EQ(sdk.Activations(), 0);
    EXPECT_TRUE(sdk.Events().empty());
}

TEST_F(SocialEventsTest, ResumingReportsAnActivationAndPausingDoesNot) {
    sdk.SetInitialized(true);
    Create();
    world.Step();
    engine::Application::SetPaused(true);
    // The one activation comes from Awake in Create(). Pausing must leave it at 1, and the resume
    // below raises it to 2 through OnApplicationPause(false).
    EXPECT_EQ(sdk.Activations(), 1);
    engine::Application::SetPaused(false);
    EXPECT_EQ(sdk.Activations(), 2);
}

TEST_F(SocialEventsTest, EachEventCarriesItsParameters) {
    using engine::SocialValue;
    // One call and the record expected from it. The amount and currency are filled for the
    // purchase alone, since the other events go through LogAppEvent, which takes neither; what
    // labels the row in a failure message.
    struct Row {
        const char* what;
        std::function<void(SocialEvents&)> send;
        std::string name;
        std::string amount;
        std::string currency;
        SocialParameters parameters;
    };
    // Taken from bundleId rather than written out, so the test also holds for a build that defines
    // another ORVEX_BUNDLE_ID.
    const std::string package(SocialEvents::bundleId);
    const std::vector<Row> rows = {
        {"purchase",
         [](SocialEvents& e) { e.LogPurchaseEvent("19.99", "USD", "com.quorvin.orvex.hc5"); },
         "purchase",
         "19.99",
         "USD",
         {{"package_name", SocialValue(package)},
          {"item", SocialValue(std::string("com.quorvin.orvex.hc5"))}}},
        {"level",
         [](SocialEvents& e) { e.LogAchieveLevelEvent("12"); },
         "AchievedLevel",
         "",
         "",
         {{"Level", SocialValue(std::string("12"))}}},
        {"rewarded ad",
         [](SocialEvents& e) { e.LogRewardedAdsEvent(); },
         "AdImpression",
         "",
         "",
         {{"package_name", SocialValue(package)}, {"Description", SocialValue(std::string("Rewarded Ads"))}}},
        {"tutorial step",
         [](SocialEvents& e) { e.LogCompleteTutorialEvent("Tutorial Jet", true); },
         "CompletedTutorial",
         "",
         "",
         {{"Description", SocialValue(std::string("Tutorial Jet"))}, {"Success", SocialValue(1)}}},
        {"tutorial failure",
         [](SocialEvents& e) { e.LogCompleteTutorialEvent("Tutorial Jet", false); },
         "CompletedTutorial",
         "",
         "",
         {{"Description", SocialValue(std::string("Tutorial Jet"))}, {"Success", SocialValue(0)}}},
    };
    sdk.SetInitialized(true);
    SocialEvents* events = Create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the previous row's record but leaves the SDK up; without this the second row would
        // find two events and fail the size check.
        sdk.ClearRecords();
        row.send(*events);
        // An ASSERT because front() on an empty list would be undefined; the test stops here
        // instead.
        ASSERT_EQ(sdk.Events().size(), 1u);
        const SimulatedSocialSdk::Record& sent = sdk.Events().front();
        EXPECT_EQ(sent.name, row.name);
        EXPECT_EQ(sent.amount, row.amount);
        EXPECT_EQ(sent.currency, row.currency);
        EXPECT_EQ(sent.parameters, row.parameters);
    }
}

TEST_F(SocialEventsTest, NoInstanceOnceTheComponentIsGone) {
    // Also shows that no component of an earlier test is still held by the static reference.
    EXPECT_EQ(SocialEvents::Instance(), nullptr);
    SocialEvents* events = Create();
    ASSERT_EQ(SocialEvents::Instance(), events);
    engine::Object::Destroy(events->gameObject());
    world.Step();
    // SocialEvents has no code that clears instance_ on destruction, so the null comes from
    // engine::Ref noticing that its object is gone.
    EXPECT_EQ(SocialEvents::Instance(), nullptr);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core
