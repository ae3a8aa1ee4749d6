/*
 * Checks that the first getter call on a partly linked CoreData logs one error per empty link and
 * that a second getter call adds none.
 */
#include "services/core/core_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/battery/battery_profile.h"
#include "engine/core/debug.h"

namespace Quorvin::Orvex::Core {
namespace {

TEST(CoreData, ReportsEachMissingLinkOnceInItsOrder) {
    engine::LogCapture log;
    Battery::BatteryProfile battery;
    CoreData data;
    data.batteryData = &battery;
    // This first access triggers the check of all ten links; the battery is set, so nine errors
    // are expected.
    EXPECT_EQ(data.Battery(), &battery);
    EXPECT_EQ(data.Video(), nullptr);
    std::vector<std::string> errors;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error) errors.emplace_back(line.text);
    // Music stands after vanity here, unlike the field order, and the comparison is
    // order-sensitive.
    const std::vector<std::string> expected = {
        "Notification data is not linked.\n", "Leaderboard data is not linked.\n",
        "Performance data is not linked.\n",  "Game settings is not linked.\n",
        "Reward data is not linked.\n",       "Pilots data is not linked.\n",
        "Vanity data is not linked.\n",       "Music data is not linked.\n",
        "Video data is not linked.\n"};
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(data.isInitated);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core
