/*
 * Tests upgrade tables from two sides. The first fixture loads the shipped tables through the
 * asset loader, builds them into objects and checks rules that the loader itself does not enforce,
 * such as rising costs and unique versions. The second feeds small hand-written tables to the
 * loader and compares the error text. Both register the loader in SetUp, before a table is asked
 * for.
 */
#include "state/upgrades/upgrade_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "data/testing/temp_content.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core::Upgrades {
namespace {

class UpgradeContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::ResetForTests();
        // Loaded after the reset, so the lines built by a test start at tier 0.
        UpgradeContext::Load();
        RegisterLoaders();
    }
    void TearDown() override {
        engine::Assets::Clear();
        engine::Prefs::ResetForTests();
        UpgradeContext::Load();
    }
    engine::testing::World world_;
};

// Every table the game ships: the current one with all eleven lines, and at least one earlier table.
TEST_F(UpgradeContentTest, AuthoredTablesAreComplete) {
    std::vector<std::string> earlier = EarlierTableNames();
    // Stops here if no earlier table is found, as the loop below would then cover the current one
    // only.
    ASSERT_FALSE(earlier.empty());
    std::vector<std::string> names = earlier;
    names.emplace_back(UpgradeTable::CurrentName);
    // An ordered set: insert reports a repeated version, and the last element is the highest one,
    // used at the end.
    std::set<int32_t> versions;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const UpgradeTable* table = engine::Assets::Load<UpgradeTable>(name);
        EXPECT_TRUE(versions.insert(table->versionNumber).second) << "version used twice";
        EXPECT_NE(table->versionNumber, 0) << "0 is what a player without a stored version counts as";
        EXPECT_EQ(table->lines.size(), 11u);

        // Gathers the categories this table prices, so that each line's category can be looked up
        // further down.
        std::set<Category> categories;
        for (const CategoryDefinition& c : table->categories) {
            EXPECT_FALSE(c.id.empty());
            EXPECT_NE(c.category, Category::None);
            EXPECT_TRUE(categories.insert(c.category).second);
            EXPECT_GT(c.cost, 0);
        }

        Upgrades* upgrades = table->Build("Upgrades");
        for (IUpgrade* line : upgrades->CollectLines()) {
            SCOPED_TRACE(line->GetTitle(0));
            EXPECT_EQ(line->GetCost(0), 0) << "tier 0 is never bought";
            // Costs must rise strictly from tier to tier. As tier 0 costs 0, this also makes each
            // later tier cost something.
            for (int32_t t = 1; t < line->GetTierCount(); ++t)
                EXPECT_GT(line->GetCost(t), line->GetCost(t - 1));
            // A line in a category must find that category priced in the same table; None stands
            // for no category and needs no entry.
            EXPECT_TRUE(line->GetCategory(0) == Category::None || categories.count(line->GetCategory(0)));
        }
        // The shown saving is the true one.
        if (auto* drain = dynamic_cast<DrainSpeed*>(upgrades->CollectLines()[0])) {
            for (int32_t t = 1; t < drain->GetTierCount(); ++t) {
                // Worked out in double, apart from the line's float arithmetic. For 1.0 and 0.8f
                // it gives about 19.999999, and the added thousandth lifts that to 20 before the
                // floor.
                const double saving = (1.0 - double(drain->tiers[t].drain) / drain->tiers[0].drain) * 100.0;
                EXPECT_EQ(drain->GetValue(t), std::to_string(static_cast<int>(std::floor(saving + 1e-3))));
            }
        }
        // Each table's objects go before the next table is built, so only one set exists at a
        // time.
        engine::Object::DestroyImmediate(upgrades->gameObject());
    }
    EXPECT_EQ(engine::Assets::Load<UpgradeTable>(UpgradeTable::CurrentName)->versionNumber,
              *versions.rbegin())
        << "the table in use is the newest";
}

TEST_F(UpgradeContentTest, BuildGivesEachLineItsOwnChildInTableOrder) {
    const UpgradeTable* table = engine::Assets::Load<UpgradeTable>(UpgradeTable::CurrentName);
    Upgrades* upgrades = table->Build("Core Upgrades");
    EXPECT_EQ(upgrades->gameObject()->name(), "Core Upgrades");
    EXPECT_EQ(upgrades->versionNumber, table->versionNumber);
    EXPECT_EQ(upgrades->categories.size(), table->categories.size());
    const auto lines = upgrades->CollectLines();
    // Stops on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(lines.size(), table->lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // A cast across the class: the line derives from both IUpgrade and Component, and only the
        // latter gives access to its game object.
        auto* component = dynamic_cast<engine::Component*>(lines[i]);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->gameObject()->name(), table->lines[i]->type);
    }
}

class UpgradeTableFileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterLoaders(); }
    // Wraps the given lines in an otherwise valid table and returns the load error, so a failure
    // comes from the lines. Two lines are passed as one string joined by a comma.
    std::string ErrorOf(const std::string& lines) {
        return content_.LoadError<UpgradeTable>(
            UpgradeTable::Folder, "t", R"({"versionNumber": 1, "categories": [], "lines": [)" + lines + "]}");
    }

    TempContent content_;
};

TEST_F(UpgradeTableFileTest, MalformedLinesAreRefusedNamingTheField) {
    const std::string drain =
        R"({"type": "DrainSpeed", "category": "None", "tiers": [{"cost": 0, "drain": 1}]})";
    // The valid line must load without an error; otherwise the duplicate case below could fail for
    // another reason.
    EXPECT_EQ(ErrorOf(drain), "");
    // Each case breaks one rule and names the text expected in the message. Turbo also has an
    // empty tier list, but the type is looked up before the tiers are read, so the unknown type is
    // what gets reported.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"type": "Turbo", "category": "None", "tiers": []})", "unknown upgrade line 'Turbo'"},
        {drain + "," + drain, "already in the table"},
        {R"({"type": "JetDuration", "category": "Jet", "tiers": []})", "at least its starting tier"},
        {R"({"type": "DrainSpeed", "category": "None", "tiers": [{"cost": 0, "drain": 0}]})",
         "tiers[0].drain"},
        {R"({"type": "JetDuration", "category": "Wings", "tiers": [{"cost": 0, "duration": 3}]})",
         "category"},
        {R"({"type": "ShieldDurability", "category": "Shield", "tiers": [{"cost": 0, "durability": 1.5}]})",
         "durability"},
        {R"({"type": "JetCooldown", "category": "Jet", "tiers": [{"cost": -1, "cooldown": 3}]})", "cost"},
    };
    for (const auto& [lines, expected] : cases) {
        std::string error = ErrorOf(lines);
        // Looks for a part of the message, so the wording around it can change.
        EXPECT_NE(error.find(expected), std::string::npos) << lines << " -> " << error;
    }
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Upgrades
