// Sections: construction | look-ups | status and unlocking | equipping | preferences
#include "services/vanity/vanity_controller.h"

#include <fmt/format.h>

#include "data/run/cosmetics.h"
#include "engine/core/debug.h"
#include "engine/storage/prefs.h"
#include "services/core/core_context.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Vanity {

namespace {

// Turns the list of cosmetic items and a wallet into ownership and selection answers, with the
// preference store as the record of both. The constructor gives each distinct item hash a status
// key, and reading or changing a status goes through that map, so a hash without a key has no
// stored status. Unlocking looks the item up, compares its price with the balance, then stores the
// status and takes the payment. Equipping hands the definition to CoreContext, and the equipped
// hashes are read back from preferences. A null item list acts as an empty one.
VanityData* LinkedItems() {
    CoreData* core = CoreMachine::Data();
    return core != nullptr ? core->Vanity() : nullptr;
}

// Items() returns a reference, so the empty case needs a vector that outlives the call; a
// temporary would dangle.
const std::vector<Item*>& NoItems() {
    static const std::vector<Item*> none;
    return none;
}

}  // namespace

// ---- construction ----

Controller::Controller() : Controller(LinkedItems(), CoreMachine::Save()) {}

Controller::Controller(VanityData* items, Save::Controller* wallet) : data(items), wallet_(wallet) {
    for (const Item* item : Items()) {
        const int32_t hash = item->Hash();
        // The first item keeps the key. A later one with the same hash is only logged, and both
        // then read and write one status.
        if (stringKeys.contains(hash)) {
            engine::Debug::Log(item->identifier);
            continue;
        }
        // The hash goes in as signed decimal, so -724459374 gives "vanityItem_-724459374".
        // Changing the prefix or format would orphan statuses already stored.
        stringKeys.emplace(hash, fmt::format("{0}{1}", keyPrefix, hash));
    }
    // Runs after the keys exist, because SetItemStatus ignores a hash without one. On later starts
    // the stored value is already Free and nothing is written.
    for (const Item* item : Items())
        if (item->unlockedAtStart) SetItemStatus(item->Hash(), ItemStatus::Free);
}

// ---- look-ups ----

const std::vector<Item*>& Controller::Items() const {
    return data ? data->allItems : NoItems();
}

Item* Controller::GetItem(std::string_view identifier) const {
    for (Item* item : Items())
        if (item->identifier == identifier) return item;
    engine::Debug::LogError("Cannot find item with id: '" + std::string(identifier) + "'.");
    return nullptr;
}

// Scans in list order, so the earliest item wins when hashes collide. The out parameter is written
// on both paths, null on failure.
bool Controller::TryFindItem(int32_t hash, Item*& item) const {
    for (Item* candidate : Items()) {
        if (candidate->Hash() == hash) {
            item = candidate;
            return true;
        }
    }
    item = nullptr;
    return false;
}

// ---- status and unlocking ----

bool Controller::TryGetItemStatus(int32_t hash, ItemStatus& status) const {
    std::string key;
    return TryGetItemStatus(hash, status, key);
}

bool Controller::TryGetItemStatus(int32_t hash, ItemStatus& status, std::string& key) const {
    // Set before the look-up so that a failed call still leaves a defined status.
    status = ItemStatus::AvailableForPurchase;
    auto it = stringKeys.find(hash);
    if (it == stringKeys.end()) {
        key.clear();
        engine::Debug::LogError(fmt::format("Hash {0} was not found in stringKeys dictionary.\n", hash));
        return false;
    }
    key = it->second;
    status = static_cast<ItemStatus>(engine::Prefs::GetInt(key, 0));
    return true;
}

void Controller::SetItemStatus(int32_t hash, ItemStatus status) {
    auto it = stringKeys.find(hash);
    if (it == stringKeys.end()) return;
    const int32_t value = static_cast<int32_t>(status);
    // An unchanged status costs no write. A missing entry counts as 0, so storing the status whose
    // value is 0 on a fresh key writes nothing.
    if (engine::Prefs::GetInt(it->second, 0) == value) return;
    engine::Prefs::SetInt(it->second, value);
    engine::Prefs::Save();
    isWritingPrefs = true;
}

bool Controller::TryUnlockItem(int32_t hash, Currency currecyType, int32_t& spent, UnlockIssue& issue) {
    spent = 0;
    issue = UnlockIssue::Success;
    Item* item = nullptr;
    if (!TryFindItem(hash, item)) {
        issue = UnlockIssue::ItemNotFound;
        return false;
    }
    // Returns before the wallet is consulted, so a map reward works with a null wallet and leaves
    // spent at 0.
    if (currecyType == Currency::MapUnlockable) {
        SetItemStatus(hash, ItemStatus::Purchased);
        return true;
    }
    const bool coins = currecyType == Currency::Coin;
    const int32_t balance = wallet_ == nullptr ? 0 : coins ? wallet_->Glimcoins() : wallet_->Badges();
    // A balance equal to the price is enough: 200 against 200 passes and leaves 0, while 199
    // fails. Without a wallet even a price of 0 is Unaffordable.
    if (wallet_ == nullptr || balance < item->price) {
        issue = UnlockIssue::Unaffordable;
        return false;
    }
    SetItemStatus(hash, ItemStatus::Purchased);
    if (coins)
        wallet_->SetGlimcoins(balance - item->price);
    else
        wallet_->SetBadges(balance - item->price);
    spent = item->price;
    engine::Prefs::Flush();  // bought and paid on disk before the purchase is shown as done
    return true;
}

// ---- equipping ----

bool Controller::Equip(const Item& item) const {
    const Game::CustomizableItemDefinition* definition = item.itemDefinition;
    switch (item.type) {
        case Type::Drone:
            // The cast gives null both for a missing definition and for one of another kind;
            // either way the break leads to the error below.
            if (auto* drone = dynamic_cast<const Game::DroneDefinition*>(definition)) {
                CoreContext::SaveSelectedDrone(drone, item.Hash());
                return true;
            }
            break;
        case Type::Skin:
            if (auto* skin = dynamic_cast<const Game::SkinDefinition*>(definition)) {
                CoreContext::SaveSelectedSkin(skin, item.Hash());
                return true;
            }
            break;
        case Type::Fuel:
            if (auto* trail = dynamic_cast<const Game::TrailDefinition*>(definition)) {
                CoreContext::SaveSelectedTrail(trail, item.Hash());
                return true;
            }
            break;
        case Type::None:
            break;
    }
    engine::Debug::LogError("Cannot equip item '" + item.identifier + "': it has no definition of its kind.");
    return false;
}

int32_t Controller::EquipedDroneHash() const {
    return engine::Prefs::GetInt(SelectedDroneHashKey, defaultDroneHash);
}

int32_t Controller::EquipedTrailHash() const {
    return engine::Prefs::GetInt(SelectedTrailHashKey, defaultTrailHash);
}

int32_t Controller::EquipedSkinHash() const {
    return engine::Prefs::GetInt(SelectedSkinHashKey, defaultSkinHash);
}

// ---- preferences ----

Type Controller::LastTab() const {
    return static_cast<Type>(engine::Prefs::GetInt(LastTabKey, static_cast<int32_t>(Type::Skin)));
}

void Controller::SetLastTab(Type tab) {
    // LastTab() falls back to Skin, so choosing Skin on an empty store counts as unchanged and
    // marks nothing.
    if (LastTab() == tab) return;
    engine::Prefs::SetInt(LastTabKey, static_cast<int32_t>(tab));
    isWritingPrefs = true;
}

void Controller::WriteToStorage() {
    // Several changes between two calls end in one save, and a call with nothing pending does no
    // work.
    if (!isWritingPrefs) return;
    isWritingPrefs = false;
    engine::Prefs::Save();
}

}  // namespace Quorvin::Orvex::Core::Vanity
