/*
 * Checks the battery profile's loader against the authored profile and against small JSON texts.
 * The first test pins the authored numbers; the fixture tests push a text through ErrorOf, which
 * loads it as a profile named p and returns the error text. The loader is registered before the
 * first load, in the test body or in SetUp.
 */
#include "data/battery/battery_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "data/testing/temp_content.h"
#include "engine/assets/assets.h"

namespace Quorvin::Orvex::Core::Battery {
namespace {

TEST(BatteryProfileTest, AuthoredProfileHasTheTunedValuesAndAConsistentPackOne) {
    RegisterLoaders();
    auto* p = engine::Assets::Load<BatteryProfile>(BatteryProfile::DefaultName);
    EXPECT_EQ(p->minutesBeforeCharge, 20);
    EXPECT_EQ(p->maxCharges, 10);
    EXPECT_EQ(p->rechargeAmount, 1);
    EXPECT_EQ(p->startingPowerCost, 1);
    EXPECT_FLOAT_EQ(p->storeRechargePack2, 0.5f);
    EXPECT_FLOAT_EQ(p->storeRechargePack3, 1.0f);
    EXPECT_EQ(p->storeRecharge1Cost, 1);
    EXPECT_EQ(p->storeRecharge2Cost, 2);
    EXPECT_EQ(p->storeRecharge3Cost, 4);
    EXPECT_FLOAT_EQ(p->checkIntervallSeconds, 0.25f);
    // The remote update recomputes pack 1 from chargesOn50Badges; the two must agree, or the pack
    // changes size whenever an update arrives.
    EXPECT_FLOAT_EQ(p->storeRechargePack1, static_cast<float>(p->chargesOn50Badges) / p->maxCharges);
    // The asset store is shared by the whole process, so the profile is dropped here rather than
    // left for later tests.
    engine::Assets::Clear();
}

class BatteryProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterLoaders(); }
    std::string ErrorOf(std::string_view json) {
        return content_.LoadError<BatteryProfile>(BatteryProfile::Folder, "p", json);
    }

    TempContent content_;
};

TEST_F(BatteryProfileFileTest, MissingFieldsTakeTheDefaults) {
    EXPECT_EQ(ErrorOf("{}"), "");
    BatteryProfile defaults;
    auto* p = engine::Assets::Load<BatteryProfile>("p");
    // This line follows the struct if the default capacity changes, while the two literals below
    // pin the defaults of their fields.
    EXPECT_EQ(p->maxCharges, defaults.maxCharges);
    EXPECT_FLOAT_EQ(p->storeRechargePack1, 0.2f);
    EXPECT_EQ(p->chargesOn50Badges, 1);
}

TEST_F(BatteryProfileFileTest, ValuesThatWouldStopTheBatteryAreRefused) {
    // Each text breaks one field and leaves the others to their defaults, so the name in the error
    // points at a single check. The cost uses -2 because 0 is a valid cost, while 0 is already too
    // low for the capacity.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"maxCharges": 0})", "maxCharges"},
        {R"({"minutesBeforeCharge": 0})", "minutesBeforeCharge"},
        {R"({"rechargeAmount": -1})", "rechargeAmount"},
        {R"({"checkIntervallSeconds": 0})", "checkIntervallSeconds"},
        {R"({"storeRecharge2Cost": -2})", "storeRecharge2Cost"},
    };
    for (auto [json, field] : cases) {
        std::string error = ErrorOf(json);
        EXPECT_NE(error.find(field), std::string::npos) << json << " -> " << error;
        EXPECT_NE(error.find("p.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Battery
