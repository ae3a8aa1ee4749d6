/*
 * Checks the upgrade lines with tiers written out in the tests instead of read from an authored
 * table. A line object holds its tiers, but its current tier lives in a static counter of
 * UpgradeContext, so a test can move a line by writing that counter. The fixture sets the counters
 * back around each test because statics outlive the world and its objects. The cases cover the
 * shown values, reads of the current tier, the texts, and storage under the preference keys.
 */
#include "state/upgrades/lines.h"

#include <gtest/gtest.h>

#include "framework/localisation/localized.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core::Upgrades {
namespace {

class LinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the load so that the counters take the load's default of 0; the
        // other way round they would keep tiers stored earlier.
        engine::Prefs::ResetForTests();
        UpgradeContext::Load();
    }
    void TearDown() override {
        // The language loaded by a test and the static tiers would otherwise carry over into the
        // next one.
        Localized::Reset();
        engine::Prefs::ResetForTests();
        UpgradeContext::Load();
    }

    // The tiers go straight into the component, so the checks of the table loader do not run on
    // them. Lines of the same type share one counter, whichever object they sit on.
    template <class LineT>
    LineT* Line(std::vector<typename LineT::Tier> tiers) {
        auto* line = engine::GameObject::Create("line")->AddComponent<LineT>();
        line->tiers = std::move(tiers);
        return line;
    }
    // Asks for each tier by number, so the result does not depend on the current tier in
    // UpgradeContext.
    template <class LineT>
    std::vector<std::string> Values(LineT* line) {
        std::vector<std::string> values;
        for (int32_t t = 0; t < line->GetTierCount(); ++t) values.push_back(line->GetValue(t));
        return values;
    }
    using Shown = std::vector<std::string>;

    engine::testing::World world_;
};

TEST_F(LinesTest, EachLineShowsItsTierValues) {
    auto drain = [](std::vector<float> drains) {
        std::vector<DrainSpeedTier> tiers;
        for (float d : drains) tiers.push_back({"", 0, d});
        return tiers;
    };
    // The saving in whole percent; binary fractions just below a whole percent still show it.
    EXPECT_EQ(Values(Line<DrainSpeed>(drain({1.0f, 0.9f, 0.75f}))), (Shown{"0", "10", "25"}));
    // The saving is measured against tier 0, not against the tier before: 0.85 after 0.8 shows 15,
    // from (1.0 - 0.85) / 1.0.
    EXPECT_EQ(Values(Line<DrainSpeed>(drain({1.0f, 0.8f, 0.85f, 0.6f, 0.7f}))),
              (Shown{"0", "20", "15", "40", "30"}));
    // A base other than 1 shows that the saving is relative: 0.0425 of 0.05 saves 15 percent.
    // 0.0499 saves about 0.2 percent, which floors to 0.
    EXPECT_EQ(Values(Line<DrainSpeed>(drain({0.05f, 0.045f, 0.0425f, 0.0375f, 0.0499f}))),
              (Shown{"0", "10", "15", "25", "0"}));

    auto cooldown = [](std::vector<float> seconds) {
        std::vector<JetCooldownTier> tiers;
        for (float s : seconds) tiers.push_back({"", 0, s});
        return tiers;
    };
    // 65 is 1 minute and 5 seconds, shown without a leading zero. 60.5 leaves half a second, which
    // floors to 0, so the minutes stand alone.
    EXPECT_EQ(Values(Line<JetCooldown>(cooldown({120, 90, 65, 45, 60.5f}))),
              (Shown{"2", "1:30", "1:5", "0:45", "1"}));

    EXPECT_EQ(Values(Line<ShieldDurability>({{"", 0, 0.5f}, {"", 0, 0.15f}, {"", 0, 0.0f}})),
              (Shown{"50", "15", "0"}));
    // 0.3f * 100 lands a hair above 30 in float; rounding to seven significant digits shows it as
    // 30.
    EXPECT_EQ(Values(Line<ShieldBatteryDrainProtector>({{"", 0, 0.3f}, {"", 0, 0.35f}})),
              (Shown{"30", "35"}));
    EXPECT_EQ(Values(Line<InvincibilityDuration>({{"", 0, 2.5f}, {"", 0, 3.0f}})), (Shown{"2.5", "3"}));
    // Seven digits are the most that print in full; from 10000000 on, the format would switch to
    // an exponent.
    EXPECT_EQ(Values(Line<JetDuration>({{"", 0, 3.5f}, {"", 0, 1234567.0f}})), (Shown{"3.5", "1234567"}));
    EXPECT_EQ(Values(Line<JetEnergyCollection>({{"", 0, 2.25f}})), (Shown{"2.25"}));
    EXPECT_EQ(Values(Line<InvincibilityEnergyBonus>({{"", 0, 0}, {"", 0, 3}})), (Shown{"0", "3"}));
    // Spawn-rate lines show 0 whatever their distances are.
    EXPECT_EQ(Values(Line<ShieldSpawnRate>({{"", 0, 100, 200}, {"", 0, 50, 80}})), (Shown{"0", "0"}));
}

TEST_F(LinesTest, ValueGettersReadTheCurrentTier) {
    auto* spawn = Line<InvincibilitySpawnRate>({{"", 0, 800, 1300}, {"", 100, 700, 1100}});
    auto* jet = Line<JetDuration>({{"", 0, 3}, {"", 100, 4}, {"", 250, 5}});
    // Written straight to the counters the lines point at, so the getters below follow without a
    // purchase and nothing reaches the store.
    UpgradeContext::tierInvincibilitySpawnRate = 1;
    UpgradeContext::tierJetDuration = 2;
    EXPECT_EQ(spawn->GetMinDistance(), 700);
    EXPECT_EQ(spawn->GetMiaxDistance(), 1100);
    EXPECT_EQ(jet->Get(), 5);
    EXPECT_EQ(jet->GetCost(1), 100);
    EXPECT_TRUE(jet->HasTier(2));
    // Tiers count from 0, so three tiers make 2 the last valid one.
    EXPECT_FALSE(jet->HasTier(3));

    // Outside the list every tier read fails rather than reading past it.
    UpgradeContext::tierJetDuration = 3;
    EXPECT_THROW(jet->Get(), std::out_of_range);
    EXPECT_THROW(jet->GetCost(3), std::out_of_range);
    // The cast to size_t turns -1 into a huge index, so the one bounds check of vector::at covers
    // negative tiers too.
    EXPECT_THROW(jet->GetValue(-1), std::out_of_range);
    // The shown text is constant here, yet the line still looks the tier up, so a tier past the
    // end throws.
    EXPECT_THROW(spawn->GetValue(2), std::out_of_range);
    EXPECT_THROW(jet->GetDescription(3), std::out_of_range);
}

TEST_F(LinesTest, TitlesAndDescriptions) {
    Localized::LoadLanguage("english");
    auto* one = Line<JetDuration>({{"upgrade.jetDuration.description", 0, 3}});
    one->title = "upgrade.jetDuration.title";
    // The number after the slash is the highest tier, the count less one, so a line with only its
    // starting tier reads 0/0.
    EXPECT_EQ(one->GetTitle(0), Localized::GetCopy("upgrade.jetDuration.title") + " 0/0");

    auto* four = Line<ShieldDurability>({{"d0", 0, 0},
                                         {"upgrade.shieldDurability.description", 10, 0.1f},
                                         {"missing", 20, 0.2f},
                                         {"d3", 30, 0.3f}});
    four->title = "upgrade.shieldDurability.title";
    four->nextLevelString = "upgrade.shieldDurability.next";
    four->icon = "icon_shield";
    four->category = Category::Shield;
    const std::string title = Localized::GetCopy("upgrade.shieldDurability.title");
    const std::string description = Localized::GetCopy("upgrade.shieldDurability.description");
    // Without this check a title absent from the language table would still pass below, comparing
    // one missing-text marker with another.
    EXPECT_NE(title, std::string(Localized::kMissing));
    EXPECT_EQ(four->GetTitle(1), title + " 1/3");
    EXPECT_EQ(four->GetDescription(1), description);
    EXPECT_EQ(four->GetDescriptionNext(1),
              description + "\n" + Localized::GetCopy("upgrade.shieldDurability.next"));
    // The tier exists but its key has no text, so the marker comes back instead of an exception.
    EXPECT_EQ(four->GetDescription(2), std::string(Localized::kMissing));
    // Icon and category belong to the whole line; the tier argument has no effect on them.
    EXPECT_EQ(four->GetIcon(3), "icon_shield");
    EXPECT_EQ(four->GetCategory(0), Category::Shield);
}

// Two raises from 0 must leave exactly 2 in the counter, in the line and in the store. Two lines
// bound to the same counter would show up as 4 on the later one, and a line storing under another
// key would leave its own key without the 2.
TEST_F(LinesTest, EachLineKeepsItsTierUnderItsOwnKey) {
    struct Case {
        IUpgrade* line;
        const char* key;
        int32_t* tier;
    };
    // One object can carry the lines together because each is a component of a different type.
    engine::GameObject* go = engine::GameObject::Create("lines");
    const Case cases[] = {
        {go->AddComponent<ShieldSpawnRate>(), "tierShieldSpawnRate", &UpgradeContext::tierShieldSpawnRate},
        {go->AddComponent<ShieldDurability>(), "tierShieldDurability", &UpgradeContext::tierShieldDurability},
        {go->AddComponent<ShieldBatteryDrainProtector>(), "tierShieldBatteryDrainProtector",
         &UpgradeContext::tierShieldBatteryDrainProtector},
        {go->AddComponent<InvincibilitySpawnRate>(), "tierInvincibilitySpawnRate",
         &UpgradeContext::tierInvincibilitySpawnRate},
        {go->AddComponent<InvincibilityDuration>(), "tierInvincibilityDuration",
         &UpgradeContext::tierInvincibilityDuration},
        {go->AddComponent<InvincibilityEnergyBonus>(), "tierInvincibilityEnergyBonus",
         &UpgradeContext::tierInvincibilityEnergyBonus},
        {go->AddComponent<JetDuration>(), "tierJetDuration", &UpgradeContext::tierJetDuration},
        {go->AddComponent<JetEnergyCollection>(), "tierJetEnergyCollection",
         &UpgradeContext::tierJetEnergyCollection},
        {go->AddComponent<JetCooldown>(), "tierJetCooldown", &UpgradeContext::tierJetCooldown},
        {go->AddComponent<ExtraLifeSpawnRate>(), "tierExtraLifeSpawnRate",
         &UpgradeContext::tierExtraLifeSpawnRate},
        {go->AddComponent<DrainSpeed>(), "tierDrainSpeed", &UpgradeContext::tierDrainSpeed},
    };
    for (const Case& c : cases) {
        c.line->IncreaseTier();
        c.line->IncreaseTier();
        EXPECT_EQ(*c.tier, 2) << c.key;
        EXPECT_EQ(c.line->GetTier(), 2) << c.key;
        EXPECT_EQ(engine::Prefs::GetInt(c.key), 2) << c.key;
    }
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Upgrades
