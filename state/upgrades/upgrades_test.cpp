/*
 * Tests the upgrade tiers from their stored keys up to the gathered lines, against a preferences
 * file in a temporary directory. The list of lines, the hidden categories, the refund flag and the
 * loaded tiers are shared statics, so the fixture resets state around each of its tests. Several
 * tests build a table or a hierarchy, run Initialize and then read both the statics and the store.
 * Where the disk matters, the store is reset and reopened first, so the values come from the file
 * and not from memory.
 */
#include "state/upgrades/upgrades.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/world.h"
#include "state/upgrades/core_math.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrade_table.h"

namespace Quorvin::Orvex::Core::Upgrades {
namespace {

using engine::Prefs;

// Written out as literals, so a key renamed in UpgradeContext fails here instead of losing
// players' saved tiers. The order counts too: the first test compares the entries index by index.
const char* const TierKeys[] = {
    "tierShieldSpawnRate",
    "tierShieldDurability",
    "tierShieldBatteryDrainProtector",
    "tierInvincibilitySpawnRate",
    "tierInvincibilityDuration",
    "tierInvincibilityEnergyBonus",
    "tierJetDuration",
    "tierJetEnergyCollection",
    "tierJetCooldown",
    "tierExtraLifeSpawnRate",
    "tierDrainSpeed",
};

class UpgradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::ResetForTests();
        Prefs::Open(dir_.File("prefs.json"));
        // Load takes the tiers from the store, so the store has to be open by now.
        UpgradeContext::Load();
        Upgrades::upgrades.clear();
        Upgrades::hiddenCategories.clear();
        Upgrades::needsRefund = false;
        RegisterLoaders();
    }
    void TearDown() override {
        // The list holds raw pointers to components of world_, which is destroyed only after
        // TearDown.
        Upgrades::upgrades.clear();
        engine::Assets::Clear();
        Prefs::ResetForTests();
        UpgradeContext::Load();
    }

    // The name must belong to a table that loads, since the result is dereferenced at once.
    static const UpgradeTable& Table(std::string_view name) {
        return *engine::Assets::Load<UpgradeTable>(name);
    }
    static void StoreTier(std::string_view key, int32_t tier) {
        Prefs::SetInt(key, tier);
        Prefs::Save();
    }

    // Declared before world_, so it is destroyed after it and the directory outlasts the world.
    engine::testing::TempDir dir_;
    engine::testing::World world_;
};

TEST_F(UpgradesTest, TiersLiveUnderTheirFixedKeysAndDefaultToZero) {
    const auto& entries = UpgradeContext::Entries();
    ASSERT_EQ(entries.size(), std::size(TierKeys));
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].key, TierKeys[i]);

    UpgradeContext::Load();
    for (const auto& e : entries) EXPECT_EQ(*e.tier, 0) << e.key;
    // A different tier under each key shows up swapped keys: index 0 stores 1, index 6 stores 7,
    // index 10 stores 11. The 11 comes back whole because Load does not clamp; Initialize does
    // that later.
    for (size_t i = 0; i < entries.size(); ++i) Prefs::SetInt(TierKeys[i], static_cast<int32_t>(i) + 1);
    UpgradeContext::Load();
    EXPECT_EQ(UpgradeContext::tierShieldSpawnRate, 1);
    EXPECT_EQ(UpgradeContext::tierJetDuration, 7);
    EXPECT_EQ(UpgradeContext::tierDrainSpeed, 11);
}

TEST_F(UpgradesTest, ResetAllStoresZeroEverywhereWithOneFlush) {
    for (const char* key : TierKeys) Prefs::SetInt(key, 3);
    Prefs::Save();
    UpgradeContext::Load();
    // Counted after the setup's own Save, so the difference is ResetAll's alone.
    const int writes = Prefs::WriteCount();
    UpgradeContext::ResetAll();
    EXPECT_EQ(Prefs::WriteCount(), writes + 1);
    Prefs::ResetForTests();
    Prefs::Open(dir_.File("prefs.json"));
    // The fallback of -1 tells a stored zero from a missing key: ResetAll has to write zeros, not
    // delete the keys.
    for (const char* key : TierKeys) EXPECT_EQ(Prefs::GetInt(key, -1), 0) << key;
    EXPECT_TRUE(UpgradeContext::AllZero());
}

TEST_F(UpgradesTest, InitializeAgainstTheStoredVersion) {
    struct Case {
        const char* name;
        int32_t storedVersion;  // -1: no stored version
        int32_t storedDrainTier;
        bool needsRefund;
        int32_t versionAfter;  // -1: still none
        int32_t drainTierAfter;
    };
    // The current table has version 2 and its drain line ends at tier 4. Tiers from before
    // versions read as version 0, which differs from 2, and a tier of 3 rules out a clean install,
    // so the refund stays pending and nothing is stored. With version 2 stored, 9 is clamped to 4
    // and -2 to 0.
    const Case cases[] = {
        // A clean install belongs to the current table at once, so it never meets the refund.
        {"clean install", -1, 0, false, 2, 0},
        {"tiers from before versions", -1, 3, true, -1, 3},
        {"same version", 2, 3, false, 2, 3},
        {"same version, tier beyond the table", 2, 9, false, 2, 4},
        {"same version, negative tier", 2, -2, false, 2, 0},
        // The refund prices these tiers against the earlier table, so they stay as bought for now.
        {"earlier version", 1, 5, true, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the version and tier of the case before would still be stored.
        Prefs::DeleteAll();
        if (c.storedVersion >= 0) Prefs::SetInt(Upgrades::versionKey, c.storedVersion);
        if (c.storedDrainTier != 0) Prefs::SetInt("tierDrainSpeed", c.storedDrainTier);
        Prefs::Save();
        Upgrades* upgrades = Table(UpgradeTable::CurrentName).Build("Upgrades");
        const int writes = Prefs::WriteCount();
        upgrades->Initialize();
        EXPECT_EQ(Upgrades::version(), 2);
        EXPECT_EQ(Upgrades::needsRefund, c.needsRefund);
        EXPECT_EQ(Prefs::GetInt(Upgrades::versionKey, -1), c.versionAfter);
        EXPECT_EQ(UpgradeContext::tierDrainSpeed, c.drainTierAfter);
        EXPECT_EQ(Prefs::GetInt("tierDrainSpeed", 0), c.drainTierAfter);
        // Whatever changed is on disk already.
        if (c.versionAfter != c.storedVersion || c.drainTierAfter != c.storedDrainTier) {
            // One flush, since no case does both: a clean install saves the version and has
            // nothing to clamp, while the others save a clamped tier.
            EXPECT_EQ(Prefs::WriteCount(), writes + 1);
        }
        // Runs OnDestroy now, which empties the static list before the next case builds its table.
        engine::Object::DestroyImmediate(upgrades->gameObject());
    }
}

TEST_F(UpgradesTest, TiersAcrossATableChange) {
    // Bought under table 1, whose drain line has one tier more than table 2's.
    Upgrades* old = Table("version_1").Build("Upgrades");
    // Nothing is stored yet, so this counts as a clean install and stores version 1.
    old->Initialize();
    EXPECT_EQ(Prefs::GetInt(Upgrades::versionKey), 1);
    for (int i = 0; i < 5; ++i) Upgrades::Get<DrainSpeed>()->IncreaseTier();
    Upgrades::Get<JetDuration>()->IncreaseTier();
    engine::Object::DestroyImmediate(old->gameObject());
    EXPECT_TRUE(Upgrades::upgrades.empty());

    Upgrades* current = Table(UpgradeTable::CurrentName).Build("Upgrades");
    // Stored version 1 differs from 2, so Initialize leaves the tiers unclamped.
    current->Initialize();
    EXPECT_TRUE(Upgrades::needsRefund);
    EXPECT_EQ(Upgrades::Get<DrainSpeed>()->GetTier(), 5);  // still the tier bought under table 1

    // The refund found no table to price them and kept them: they are brought into this table's range.
    Upgrades::ClampTiers();
    EXPECT_EQ(Upgrades::Get<DrainSpeed>()->GetTier(), 4);
    EXPECT_EQ(Upgrades::Get<JetDuration>()->GetTier(), 1);
    EXPECT_EQ(Upgrades::Get<DrainSpeed>()->Get(), 0.03f);
    Prefs::ResetForTests();
    Prefs::Open(dir_.File("prefs.json"));
    EXPECT_EQ(Prefs::GetInt("tierDrainSpeed"), 4);
}

TEST_F(UpgradesTest, LinesAreGatheredInHierarchyOrder) {
    engine::GameObject* root = engine::GameObject::Create("Upgrades");
    auto* upgrades = root->AddComponent<Upgrades>();
    root->AddComponent<DrainSpeed>();
    engine::GameObject* a = engine::GameObject::Create("A", root->transform());
    a->AddComponent<JetDuration>();
    // The grandchild tells depth first from breadth first, which would list B's line before this
    // one.
    engine::GameObject::Create("A1", a->transform())->AddComponent<JetCooldown>();
    engine::GameObject* b = engine::GameObject::Create("B", root->transform());
    b->AddComponent<ShieldDurability>();
    // An inactive object's line must still be gathered.
    b->SetActive(false);
    upgrades->categories = {{"c.shield", Category::Shield, "t.shield", 5},
                            {"c.jet", Category::Jet, "t.jet", 15}};
    // The categories are set before this call because Initialize copies them into
    // hiddenCategories, where the lookups below search.
    upgrades->Initialize();

    ASSERT_EQ(Upgrades::upgrades.size(), 4u);
    EXPECT_NE(dynamic_cast<DrainSpeed*>(Upgrades::upgrades[0]), nullptr);
    EXPECT_NE(dynamic_cast<JetDuration*>(Upgrades::upgrades[1]), nullptr);
    EXPECT_NE(dynamic_cast<JetCooldown*>(Upgrades::upgrades[2]), nullptr);
    EXPECT_NE(dynamic_cast<ShieldDurability*>(Upgrades::upgrades[3]), nullptr);
    EXPECT_EQ(Upgrades::Get<JetCooldown>(), Upgrades::upgrades[2]);
    EXPECT_EQ(Upgrades::Get<ShieldSpawnRate>(), nullptr);

    EXPECT_EQ(Upgrades::GetCategoryDefinition(Category::Jet).id, "c.jet");
    CategoryDefinition none = Upgrades::GetCategoryDefinition(Category::Invincibility);
    EXPECT_EQ(none.id, "");
    EXPECT_EQ(none.category, Category::None);
    EXPECT_EQ(none.title, "");
    EXPECT_EQ(none.cost, 0);
}

TEST_F(UpgradesTest, IncreaseTierIsOnDiskAtOnce) {
    Upgrades* upgrades = Table(UpgradeTable::CurrentName).Build("Upgrades");
    upgrades->Initialize();
    // Taken after Initialize, which flushes once itself to store the version of a clean install.
    const int writes = Prefs::WriteCount();
    Upgrades::Get<JetDuration>()->IncreaseTier();
    EXPECT_EQ(Prefs::WriteCount(), writes + 1);
    EXPECT_EQ(UpgradeContext::tierJetDuration, 1);
    Prefs::ResetForTests();
    Prefs::Open(dir_.File("prefs.json"));
    EXPECT_EQ(Prefs::GetInt("tierJetDuration"), 1);
}

TEST(MathTest, RepeatWrapsAnIndex) {
    struct Case {
        int32_t t, length;
        bool canBeNegative;
        int32_t result;
    };
    // A negative remainder is moved up by the length unless negatives are allowed: -6 over 5
    // leaves -1, which becomes 4. Length 0 gives the index back, as there is nothing to divide by.
    // INT32_MIN with -1 has a case of its own because that division overflows in C++.
    const Case cases[] = {
        {-1, 5, false, 4}, {-1, 5, true, -1},         {7, 5, false, 2},
        {3, 0, false, 3},  {-6, 5, false, 4},         {5, 5, false, 0},
        {-7, -1, true, 0}, {INT32_MIN, -1, false, 0}, {INT32_MIN, 0, true, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Math::Repeat(c.t, c.length, c.canBeNegative), c.result) << c.t << " " << c.length;
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Upgrades
