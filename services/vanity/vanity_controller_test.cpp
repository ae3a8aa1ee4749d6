// Cosmetics: the stored hash and keys, statuses on a fresh install, unlocking against each wallet,
// equipping, the pending tab write, and the shipped item list.
#include "services/vanity/vanity_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run/cosmetics.h"
#include "data/run/run_content.h"
#include "engine/assets/assets.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "services/core/core_context.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Vanity {
namespace {

using engine::Prefs;

// The hash is part of the save format: these values are what earlier saves hold.
TEST(VanityHash, GivesTheStoredValues) {
    struct Row {
        const char* utf8;
        // Signed, because a hash can be negative, as SkinEmber's is, and the sign becomes part of
        // the status key.
        int32_t hash;
    } rows[] = {{"abc", 1099313834},
                {"", 371857150},
                {"a", 372029373},
                {"DroneTessmark", 1391665916},
                {"TrailsOriginal", 1562752724},
                {"SkinOriginal", 1052860708},
                {"SkinEmber", -724459374},
                {"\xF0\x9F\x98\x80x", 1131360249}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(StringHash(std::string_view(row.utf8)), row.hash);
    }
    // Checked while compiling: a changed hash function or a renamed default stops the build before
    // a player's stored selection could stop matching.
    static_assert(Controller::defaultDroneHash == 1391665916);
    static_assert(Controller::defaultTrailHash == 1562752724);
    static_assert(Controller::defaultSkinHash == 1052860708);
}

TEST(VanityHash, ReadsUtf16UnitsUpToTheFirstZero) {
    // A one-letter identifier leaves the odd chain at its start.
    EXPECT_EQ(StringHash(u"a"), static_cast<int32_t>((5381u * 33u ^ 'a') + 5381u * 1566083941u));
    // The length of 5 is passed explicitly so that the view really contains the zero and "cd"
    // behind it. Only "ab" may count, in both the UTF-16 and the UTF-8 overload.
    EXPECT_EQ(StringHash(std::u16string_view(u"ab\0cd", 5)), StringHash(u"ab"));
    EXPECT_EQ(StringHash(std::string_view("ab\0cd", 5)), StringHash("ab"));
    // Text beyond ASCII is hashed as its UTF-16 units, not its UTF-8 bytes.
    EXPECT_EQ(StringHash("Sch\xC3\xA4"
                         "del"),
              StringHash(u"Sch\u00E4del"));
    // Four UTF-8 bytes become one code point above U+FFFF, which is two UTF-16 units, so this
    // covers the surrogate pair case.
    EXPECT_EQ(StringHash("\xF0\x9F\x98\x80"), StringHash(u"\U0001F600"));
}

// Gives each test an empty preference store and seven small items whose prices, currencies and
// definitions are chosen to reach the different branches of the controller.
class VanityTest : public ::testing::Test {
protected:
    VanityTest() {
        // The store is static, so values from an earlier test are dropped before the file in this
        // test's own directory is opened.
        Prefs::ResetForTests();
        Prefs::Open(world.dataDir() + "/prefs.json");
        drone.id = "DroneTessmark";
        vesper.id = "DroneVesper";
        skin.id = "SkinOriginal";
        trail.id = "TrailsOriginal";
        // Only the start items and DroneVesper get a definition. The null ones serve the tests
        // that unlock without equipping and the one where Equip must fail.
        data.droneItems = {Make("DroneTessmark", Currency::Badges, 0, true, &drone),
                           Make("DroneVesper", Currency::Coin, 200, false, &vesper)};
        data.skinsItems = {Make("SkinOriginal", Currency::Badges, 0, true, &skin),
                           Make("SkinEmber", Currency::Badges, 150, false, nullptr),
                           Make("SkinMidnight", Currency::MapUnlockable, 0, false, nullptr)};
        data.trailsItems = {Make("TrailsOriginal", Currency::Badges, 0, true, &trail),
                            Make("TrailsComet", Currency::Coin, 50, false, nullptr)};
        // Make() leaves the type alone, so it is set here from the list an item is in. Equip
        // switches on it.
        for (Item& item : data.droneItems) item.type = Type::Drone;
        for (Item& item : data.skinsItems) item.type = Type::Skin;
        for (Item& item : data.trailsItems) item.type = Type::Fuel;
        // Has to follow the filling of the three lists, since the controller reads allItems and
        // not the lists themselves.
        data.OnEnable();
    }
    ~VanityTest() override {
        // Equip leaves CoreContext pointing at definitions that are members of this fixture; they
        // die right after this body, so the pointers are cleared first.
        CoreContext::ResetStatics();
        Prefs::ResetForTests();
    }
    static Item Make(const char* id, Currency currency, int32_t price, bool free,
                     const Game::CustomizableItemDefinition* definition) {
        Item item;
        item.identifier = id;
        item.currency = currency;
        item.price = price;
        item.unlockedAtStart = free;
        item.itemDefinition = definition;
        return item;
    }
    static int32_t Hash(const char* id) { return StringHash(std::string_view(id)); }
    static ItemStatus Status(const Controller& vanity, const char* id) {
        // Starts as Purchased, a value the callers don't expect, so a look-up that failed to write
        // the status would show up.
        ItemStatus status = ItemStatus::Purchased;
        EXPECT_TRUE(vanity.TryGetItemStatus(Hash(id), status)) << id;
        return status;
    }

    // Declared first, so it exists before the constructor body asks for its directory and is
    // destroyed after the other members.
    engine::testing::World world;
    Game::DroneDefinition drone, vesper;
    Game::SkinDefinition skin;
    Game::TrailDefinition trail;
    VanityData data;
    Save::Controller save;
};

// The order matters beyond display: look-ups take the first match, so it decides which item wins
// when two share a hash.
TEST_F(VanityTest, ItemsListDronesThenSkinsThenTrails) {
    Controller vanity(&data, &save);
    std::vector<std::string> ids;
    for (const Item* item : vanity.Items()) ids.push_back(item->identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"DroneTessmark", "DroneVesper", "SkinOriginal", "SkinEmber",
                                             "SkinMidnight", "TrailsOriginal", "TrailsComet"}));
}

TEST_F(VanityTest, StatusKeysAreThePrefixAndTheSignedHash) {
    Controller vanity(&data, &save);
    ItemStatus status;
    std::string key;
    ASSERT_TRUE(vanity.TryGetItemStatus(Hash("SkinEmber"), status, key));
    // The minus sign stays in the key, directly after the underscore of the prefix.
    EXPECT_EQ(key, "vanityItem_-724459374");
    ASSERT_TRUE(vanity.TryGetItemStatus(Controller::defaultDroneHash, status, key));
    EXPECT_EQ(key, "vanityItem_1391665916");
    // Two drones, three skins and two trails with distinct hashes make seven keys.
    EXPECT_EQ(vanity.stringKeys.size(), 7u);
}

TEST_F(VanityTest, AFreshInstallOwnsOnlyTheStartItemsAndEquipsTheDefaults) {
    // Taken before construction, because the constructor itself writes the start items' statuses.
    const int before = Prefs::WriteCount();
    Controller vanity(&data, &save);
    for (const char* id : {"DroneTessmark", "SkinOriginal", "TrailsOriginal"})
        EXPECT_EQ(Status(vanity, id), ItemStatus::Free) << id;
    for (const char* id : {"DroneVesper", "SkinEmber", "SkinMidnight", "TrailsComet"})
        EXPECT_EQ(Status(vanity, id), ItemStatus::AvailableForPurchase) << id;
    // The fallback of -1 tells a stored status from a missing entry, which the controller's own
    // fallback of 0 would hide.
    EXPECT_EQ(Prefs::GetInt("vanityItem_1391665916", -1), static_cast<int>(ItemStatus::Free));
    EXPECT_EQ(vanity.EquipedDroneHash(), Controller::defaultDroneHash);
    EXPECT_EQ(vanity.EquipedSkinHash(), Controller::defaultSkinHash);
    EXPECT_EQ(vanity.EquipedTrailHash(), Controller::defaultTrailHash);
    EXPECT_EQ(vanity.LastTab(), Type::Skin);
    // The statuses are on disk at once; the next start has nothing to write.
    EXPECT_GT(Prefs::WriteCount(), before);
    const int written = Prefs::WriteCount();
    // A second controller over the same store finds the three start items already Free, so
    // SetItemStatus returns early for each: no write, and no flag raised.
    Controller again(&data, &save);
    EXPECT_EQ(Prefs::WriteCount(), written);
    EXPECT_FALSE(again.isWritingPrefs);
}

TEST_F(VanityTest, UnlockingPaysFromTheItemsWallet) {
    // Each row holds the balances before and after. The pairs 199/200 coins and 149/150 badges sit
    // on either side of a price, and the failing rows hold 999 of the other currency to prove it
    // can't be used instead.
    struct Row {
        const char* id;
        Currency currency;
        int32_t coins, badges;
        bool unlocked;
        UnlockIssue issue;
        int32_t spent;
        int32_t coinsAfter, badgesAfter;
        ItemStatus status;
    } rows[] = {
        {"DroneVesper", Currency::Coin, 199, 999, false, UnlockIssue::Unaffordable, 0, 199, 999,
         ItemStatus::AvailableForPurchase},
        {"DroneVesper", Currency::Coin, 200, 0, true, UnlockIssue::Success, 200, 0, 0, ItemStatus::Purchased},
        {"DroneVesper", Currency::Coin, 350, 7, true, UnlockIssue::Success, 200, 150, 7,
         ItemStatus::Purchased},
        {"SkinEmber", Currency::Badges, 999, 149, false, UnlockIssue::Unaffordable, 0, 999, 149,
         ItemStatus::AvailableForPurchase},
        {"SkinEmber", Currency::Badges, 0, 150, true, UnlockIssue::Success, 150, 0, 0, ItemStatus::Purchased},
        {"SkinMidnight", Currency::MapUnlockable, 0, 0, true, UnlockIssue::Success, 0, 0, 0,
         ItemStatus::Purchased},
        {"Unknown", Currency::Coin, 500, 500, false, UnlockIssue::ItemNotFound, 0, 500, 500,
         ItemStatus::AvailableForPurchase},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.coins) + "/" +
                     std::to_string(row.badges));
        // DroneVesper and SkinEmber appear in several rows, so a purchase left over from one row
        // would spoil the next row's expected status.
        Prefs::DeleteAll();
        save.SetGlimcoins(row.coins);
        save.SetBadges(row.badges);
        Controller vanity(&data, &save);
        // No row expects -1, so spent has to be written on every path, including the failures.
        int32_t spent = -1;
        UnlockIssue issue = UnlockIssue::ItemNotFound;
        EXPECT_EQ(vanity.TryUnlockItem(Hash(row.id), row.currency, spent, issue), row.unlocked);
        EXPECT_EQ(issue, row.issue);
        EXPECT_EQ(spent, row.spent);
        EXPECT_EQ(save.Glimcoins(), row.coinsAfter);
        EXPECT_EQ(save.Badges(), row.badgesAfter);
        ItemStatus status = ItemStatus::Free;
        // The result is ignored on purpose: the "Unknown" row has no key and returns false, yet
        // must still turn the initial Free into AvailableForPurchase.
        vanity.TryGetItemStatus(Hash(row.id), status);
        EXPECT_EQ(status, row.status);
    }
}

TEST_F(VanityTest, ItemsSharingAHashShareOneKeyAndTheLaterOneIsLogged) {
    Item twin = Make("SkinEmber", Currency::Coin, 10, false, nullptr);
    twin.type = Type::Fuel;
    // Growing the vector may move its elements and leave the pointers in allItems stale, so
    // OnEnable has to run again before a controller is built.
    data.trailsItems.push_back(twin);
    data.OnEnable();
    Controller vanity(&data, &save);
    // Eight items but still seven keys, since the twin's hash is already present when the
    // constructor reaches it.
    EXPECT_EQ(vanity.stringKeys.size(), 7u);
    EXPECT_TRUE(world.log().Contains("SkinEmber"));
    Item* found = nullptr;
    ASSERT_TRUE(vanity.TryFindItem(Hash("SkinEmber"), found));
    // Skins come before trails, so the look-up stops at the 150-badge skin and never reaches the
    // 10-coin twin. Unlocking by this hash would therefore use the skin's price.
    EXPECT_EQ(found, &data.skinsItems[1]);
}

TEST_F(VanityTest, MissingItemsAndHashesAreLoggedAndAnsweredWithNone) {
    Controller vanity(&data, &save);
    EXPECT_EQ(vanity.GetItem("SkinPlaid"), nullptr);
    EXPECT_TRUE(world.log().Contains("Cannot find item with id: 'SkinPlaid'."));
    EXPECT_EQ(vanity.GetItem("SkinEmber"), &data.skinsItems[1]);
    ItemStatus status = ItemStatus::Free;
    // Both out parameters start with values the failure path must replace; a stale key could
    // otherwise be taken for a real one.
    std::string key = "x";
    EXPECT_FALSE(vanity.TryGetItemStatus(5, status, key));
    EXPECT_EQ(status, ItemStatus::AvailableForPurchase);
    EXPECT_EQ(key, "");
    EXPECT_TRUE(world.log().Contains("Hash 5 was not found in stringKeys dictionary.\n"));
    // Starts as a valid pointer to show that a failed look-up resets it to null.
    Item* item = &data.skinsItems[0];
    EXPECT_FALSE(vanity.TryFindItem(5, item));
    EXPECT_EQ(item, nullptr);
    // Without a list nothing is found and nothing breaks.
    Controller none(nullptr, nullptr);
    EXPECT_TRUE(none.Items().empty());
    int32_t spent = 0;
    UnlockIssue issue = UnlockIssue::Success;
    // The item look-up comes before the wallet check, so with both missing the answer is
    // ItemNotFound and not Unaffordable.
    EXPECT_FALSE(none.TryUnlockItem(Hash("SkinEmber"), Currency::Coin, spent, issue));
    EXPECT_EQ(issue, UnlockIssue::ItemNotFound);
}

TEST_F(VanityTest, EquippingSetsTheRunsSelectionAndStoresItAtOnce) {
    Controller vanity(&data, &save);
    // Taken after construction here, so the writes for the start items don't count towards the
    // single one expected from equipping.
    const int before = Prefs::WriteCount();
    ASSERT_TRUE(vanity.Equip(data.droneItems[1]));
    EXPECT_EQ(CoreContext::droneDefinition, &vesper);
    EXPECT_EQ(Prefs::GetString("SelectedDrone"), "DroneVesper");
    EXPECT_EQ(vanity.EquipedDroneHash(), Hash("DroneVesper"));
    // The id and the hash are two entries but reach the disk in one write.
    EXPECT_EQ(Prefs::WriteCount(), before + 1);

    ASSERT_TRUE(vanity.Equip(data.skinsItems[0]));
    EXPECT_EQ(CoreContext::skinDefinition, &skin);
    EXPECT_EQ(vanity.EquipedSkinHash(), Controller::defaultSkinHash);
    ASSERT_TRUE(vanity.Equip(data.trailsItems[0]));
    EXPECT_EQ(CoreContext::trailDefinition, &trail);
    EXPECT_EQ(Prefs::GetString("SelectedTrail"), "TrailsOriginal");

    // An item without a definition of its kind changes nothing.
    EXPECT_FALSE(vanity.Equip(data.skinsItems[1]));
    // SkinEmber has the right type but a null definition, so the earlier choice of SkinOriginal
    // has to survive in both the run's selection and the stored hash.
    EXPECT_EQ(CoreContext::skinDefinition, &skin);
    EXPECT_EQ(vanity.EquipedSkinHash(), Controller::defaultSkinHash);
}

TEST_F(VanityTest, TheLastTabWaitsForTheFlushAndIsWrittenOnce) {
    Controller vanity(&data, &save);
    // Storing the start statuses during construction leaves the pending flag set. Flushing first
    // clears it, so the checks below see only what SetLastTab does.
    vanity.WriteToStorage();
    const int before = Prefs::WriteCount();
    vanity.SetLastTab(Type::Skin);  // unchanged: nothing pending
    EXPECT_FALSE(vanity.isWritingPrefs);
    vanity.SetLastTab(Type::Fuel);
    // Replaces Fuel before any flush, so two changes lead to one write and only Drone reaches the
    // disk.
    vanity.SetLastTab(Type::Drone);
    EXPECT_TRUE(vanity.isWritingPrefs);
    EXPECT_EQ(Prefs::WriteCount(), before);
    vanity.WriteToStorage();
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
    // The flag was cleared by the flush before, so a repeated call must leave the count alone.
    vanity.WriteToStorage();
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
    EXPECT_EQ(vanity.LastTab(), Type::Drone);
}

// The items the game ships: the three defaults owned from the start, every item with a definition of
// its kind whose id is the item's identifier, and no hash shared.
TEST(VanityContent, TheShippedItemsAreComplete) {
    engine::Assets::Clear();
    // The loaders must be registered before the Load below can build the item list and the
    // definitions it refers to.
    Game::RegisterRunLoaders();
    RegisterLoaders();
    const VanityData* data = engine::Assets::Load<VanityData>("VanityData");
    ASSERT_NE(data, nullptr);
    // Three defaults plus at least one purchasable item for each of the three kinds gives six.
    ASSERT_GE(data->allItems.size(), 6u);
    std::vector<int32_t> hashes;
    for (const Item* item : data->allItems) {
        SCOPED_TRACE(item->identifier);
        // Fatal, because the next line dereferences the definition.
        ASSERT_NE(item->itemDefinition, nullptr);
        EXPECT_EQ(item->itemDefinition->id, item->identifier);
        EXPECT_NE(item->type, Type::None);
        // Comparing each item with those already visited covers every pair once. A shared hash
        // would make two items share one status.
        for (int32_t seen : hashes) EXPECT_NE(seen, item->Hash());
        hashes.push_back(item->Hash());
        const bool isDefault = item->Hash() == Controller::defaultDroneHash ||
                               item->Hash() == Controller::defaultSkinHash ||
                               item->Hash() == Controller::defaultTrailHash;
        // Checks both directions: a default that isn't free at the start fails, and so does any
        // other item that is.
        EXPECT_EQ(item->unlockedAtStart, isDefault);
    }
    for (Type type : {Type::Drone, Type::Skin, Type::Fuel}) {
        int purchasable = 0;
        // The condition adds 1 for each item of this kind that must be unlocked, so a kind with
        // only its default ends at 0 and fails.
        for (const Item* item : data->allItems) purchasable += item->type == type && !item->unlockedAtStart;
        EXPECT_GE(purchasable, 1) << static_cast<int>(type);
    }
    engine::Assets::Clear();
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Vanity
