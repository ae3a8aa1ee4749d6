/*
 * Checks the simulated settings server at two levels. The fixture tests drive a
 * SimulatedRemoteSettings of their own and call Deliver by hand, so they need no engine frames;
 * the install test uses the process-wide service and steps a World to see the frame hook answer.
 * The fixture's listeners write each event into events_ as text, so one string compare checks
 * which events came, in what order and with which arguments.
 */
#include "engine/platform/remote_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/engine.h"
#include "engine/storage/json.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_.Reset();
        service_.beforeFetchFromServer.Add([this] { events_.push_back("before"); });
        service_.completed.Add([this](bool fromServer, bool changed, int32_t response) {
            // to_string prints the bools as 1 or 0: a first successful fetch with new values reads
            // "completed 1 1 200".
            events_.push_back("completed " + std::to_string(fromServer) + " " + std::to_string(changed) +
                              " " + std::to_string(response));
        });
        service_.updated.Add([this] { events_.push_back("updated"); });
    }
    // Takes the events so far and empties the list, so each check sees just what came since the
    // last one.
    std::string Events() { return testing::TakeJoined(events_); }

    SimulatedRemoteSettings service_;
    std::vector<std::string> events_;
};

TEST_F(RemoteSettingsTest, ValuesArriveOnlyWithASuccessfulFetch) {
    service_.SetServerInt("minutesBeforeCharge", 15);
    service_.SetServerFloat("dailySpeedIncrease", 2.5f);
    EXPECT_EQ(service_.GetInt("minutesBeforeCharge", 20), 20);  // nothing fetched yet
    service_.ForceUpdate();
    EXPECT_TRUE(service_.FetchPending());
    EXPECT_EQ(Events(), "");  // answered between frames, never inside the call
    service_.Deliver();
    EXPECT_EQ(Events(), "before completed 1 1 200 updated");
    EXPECT_EQ(service_.GetInt("minutesBeforeCharge", 20), 15);
    EXPECT_EQ(service_.GetFloat("dailySpeedIncrease", 0.0f), 2.5f);
    EXPECT_EQ(service_.GetFloat("minutesBeforeCharge", 0.0f), 15.0f);  // a whole number reads as a float
    EXPECT_EQ(service_.GetInt("dailySpeedIncrease", -1), -1);          // a fraction never as an int
    EXPECT_FALSE(service_.HasKey("checkpointDistance"));

    // server_ equals cache_ now, so settingsChanged is 0, yet updated still fires because the
    // fetch succeeded.
    service_.ForceUpdate();
    service_.Deliver();
    EXPECT_EQ(Events(), "before completed 1 0 200 updated");  // the same values: not changed
}

TEST_F(RemoteSettingsTest, FailedAndOfflineFetchesKeepTheLastValues) {
    service_.SetServerInt("checkpointDistance", 800);
    service_.ForceUpdate();
    service_.Deliver();
    // Drops the first fetch's events so that the next check starts with the failing one.
    Events();
    // 900 reaches the server side only; both unsuccessful fetches leave 800 in the cache.
    service_.SetServerInt("checkpointDistance", 900);
    service_.SetFetchOutcome(RemoteFetchOutcome::Fails);
    service_.ForceUpdate();
    service_.Deliver();
    EXPECT_EQ(Events(), "before completed 0 0 500");
    service_.SetFetchOutcome(RemoteFetchOutcome::Offline);
    service_.ForceUpdate();
    service_.Deliver();
    EXPECT_EQ(Events(), "before completed 0 0 0");
    EXPECT_EQ(service_.GetInt("checkpointDistance", 0), 800);
}

TEST_F(RemoteSettingsTest, TheCallLogRecordsCallsAndAnswers) {
    service_.ForceUpdate();
    service_.ForceUpdate();  // one fetch at a time
    service_.Deliver();
    service_.GetInt("a", 0);
    service_.GetFloat("b", 0.0f);
    service_.HasKey("c");
    EXPECT_EQ(service_.CallLog(),
              (std::vector<std::string>{"ForceUpdate", "ForceUpdate", "fetch succeeds 200", "GetInt a",
                                        "GetFloat b", "HasKey c"}));
}

TEST_F(RemoteSettingsTest, ServerValuesLoadFromAFile) {
    engine::testing::TempDir dir;
    dir.Write("remote.json", R"({"values": {"minutesBeforeCharge": 12, "dailySpeedIncrease": 1.5},
                                 "fetch": "offline"})");
    service_.LoadServerFile(dir.File("remote.json"));
    EXPECT_EQ(service_.FetchOutcome(), RemoteFetchOutcome::Offline);
    // The file set the outcome to offline; without this line the fetch below would bring no
    // values.
    service_.SetFetchOutcome(RemoteFetchOutcome::Succeeds);
    service_.ForceUpdate();
    service_.Deliver();
    EXPECT_EQ(service_.GetInt("minutesBeforeCharge", 0), 12);
    EXPECT_EQ(service_.GetFloat("dailySpeedIncrease", 0.0f), 1.5f);

    // Each row breaks one rule: a string where a number belongs, an integer above the int32
    // maximum of 2147483647, an unlisted fetch name, a root that is an array. The error text is a
    // fragment of the message, which must also name the source.
    const struct {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"values": {"minutesBeforeCharge": "12"}})",
         "field 'values.minutesBeforeCharge': expected number"},
        {R"({"values": {"big": 4000000000}})", "values.big"},
        {R"({"fetch": "sometimes"})", "unknown value 'sometimes'"},
        {R"([1])", "expected object"},
    };
    for (const auto& row : bad) {
        try {
            service_.LoadServerJson(nlohmann::json::parse(row.json), "remote.json");
            ADD_FAILURE() << row.json;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("remote.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(service_.GetInt("minutesBeforeCharge", 0), 12);  // a refused file changes nothing
}

TEST(RemoteSettingsInstallTest, TheLaunchFetchIsAnsweredAtTheEndOfAFrame) {
    testing::World world;
    SimulatedRemoteSettings& service = RemoteSettings::Simulated();
    // Begins with a fresh launch fetch, so the delay set below applies to one that is already
    // pending.
    RemoteSettings::Install();
    service.SetServerInt("checkpointDistance", 600);
    service.SetResponseDelayFrames(2);
    service.ForceUpdate();  // joins the launch fetch
    int updates = 0;
    const auto token = service.updated.Add([&] { ++updates; });
    // The delay of 2 uses up these two frames; the answer comes at the end of the third.
    world.Step(2);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(service.FetchPending());
    world.Step(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(RemoteSettings::Service().GetInt("checkpointDistance", 0), 600);
    // The service outlives the test and the listener refers to the local updates, so leaving it on
    // would let a later fetch write to a dead variable.
    service.updated.Remove(token);
}

}  // namespace
}  // namespace engine
