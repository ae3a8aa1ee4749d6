// The simulated network on its own, and the game services following it.
#include "engine/platform/reachability.h"

#include <gtest/gtest.h>

#include "engine/platform/game_services.h"
#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

class ReachabilityTest : public ::testing::Test {
protected:
    // The network object outlives each test, so it goes back to a local-area network here, even
    // when a test stops early.
    ~ReachabilityTest() override { Reachability::Install(); }
    testing::World world;
    SimulatedReachability& network = Reachability::Simulated();
};

// Switches the network through JSON and reads it back through both services, which shows that the
// game services follow this same object.
TEST_F(ReachabilityTest, ControlsPickTheNetworkAndTheGameServicesGoOfflineWithIt) {
    EXPECT_TRUE(Reachability::Service().InternetReachable());  // a desktop's local network
    const struct {
        const char* json;
        NetworkReachability network;
    } cases[] = {
        {R"({"network": "none"})", NetworkReachability::NotReachable},
        {R"({"network": "carrier"})", NetworkReachability::ReachableViaCarrierDataNetwork},
        {R"({"network": "localArea"})", NetworkReachability::ReachableViaLocalAreaNetwork},
        {R"({})", NetworkReachability::ReachableViaLocalAreaNetwork},  // left out: unchanged
    };
    // The order matters: the last case, {}, keeps what localArea set just before it; placed after
    // "none" it would leave the network NotReachable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        network.LoadControlsJson(nlohmann::json::parse(c.json), "test");
        EXPECT_EQ(Reachability::Service().InternetReachability(), c.network);
        EXPECT_EQ(GameServicesPlatform::Service().InternetReachable(),
                  c.network != NetworkReachability::NotReachable);
    }
    // The service's own link is down while the network is up: still offline.
    GameServicesPlatform::Simulated().SetOnline(false);
    // The network is still local area from the last case, so only the link accounts for this
    // false.
    EXPECT_FALSE(GameServicesPlatform::Service().InternetReachable());
    GameServicesPlatform::Simulated().SetOnline(true);

    // "wifi" is none of the three accepted names; ADD_FAILURE runs only if the load returns
    // without throwing.
    try {
        network.LoadControlsJson(nlohmann::json::parse(R"({"network": "wifi"})"), "file.json");
        ADD_FAILURE() << "an unknown network was taken";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("field 'network'"), std::string::npos) << e.what();
    }
    Reachability::Install();
    EXPECT_TRUE(Reachability::Service().InternetReachable());
}

}  // namespace
}  // namespace engine
