// Vanity.Controller: the cosmetic items of VanityData, each named by the hash of its identifier; its
// ownership status in the preference store, unlocking against a wallet or as a map-chest reward,
// equipping (the selection every run builds its drone from) and the equipped hashes. Status changes
// flush at once; the profile page's last tab is marked pending and flushed by the core once per frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/vanity/vanity_data.h"

namespace Quorvin::Orvex::Core {
namespace Save {
class Controller;
}

namespace Vanity {

class Controller {
public:
    static constexpr int32_t defaultDroneHash = StringHash(u"DroneTessmark");
    static constexpr int32_t defaultTrailHash = StringHash(u"TrailsOriginal");
    static constexpr int32_t defaultSkinHash = StringHash(u"SkinOriginal");
    static constexpr std::string_view keyPrefix = "vanityItem_";
    static constexpr std::string_view SelectedDroneHashKey = "SelectedDroneHash";
    static constexpr std::string_view SelectedTrailHashKey = "SelectedTrailHash";
    static constexpr std::string_view SelectedSkinHashKey = "SelectedSkinHash";
    static constexpr std::string_view LastTabKey = "lastCustomizationTab";

    // The items linked in the core's data, paid from the core's save controller.
    Controller();
    // Items and a wallet of its own (either may be null: no items, nothing affordable).
    Controller(VanityData* items, Save::Controller* wallet);

    // The status key of each item's hash; an item whose hash an earlier one has shares that one's key.
    std::unordered_map<int32_t, std::string> stringKeys;
    bool isWritingPrefs = false;  // a write waits for the next flush
    VanityData* data = nullptr;

    const std::vector<Item*>& Items() const;
    // The first item with exactly that identifier; null (logged) when there is none.
    Item* GetItem(std::string_view identifier) const;
    bool TryFindItem(int32_t hash, Item*& item) const;
    // The stored status (AvailableForPurchase when none); false, logged, for a hash without a key.
    bool TryGetItemStatus(int32_t hash, ItemStatus& status) const;
    bool TryGetItemStatus(int32_t hash, ItemStatus& status, std::string& key) const;
    // Stores a changed status and flushes at once.
    void SetItemStatus(int32_t hash, ItemStatus status);
    // Marks the item Purchased, paying its price in the given currency (nothing for MapUnlockable).
    // The callers offer it only for items not owned yet.
    bool TryUnlockItem(int32_t hash, Currency currecyType, int32_t& spent, UnlockIssue& issue);

    // Makes the item the equipped one of its kind: the run's selection and the stored id and hash,
    // flushed at once. False (logged) for an item without a definition of its kind.
    bool Equip(const Item& item) const;
    int32_t EquipedDroneHash() const;
    int32_t EquipedTrailHash() const;
    int32_t EquipedSkinHash() const;

    // The profile page's last open tab (Skin until set).
    Type LastTab() const;
    void SetLastTab(Type tab);

    // The core's late flush of the pending writes.
    void WriteToStorage();

private:
    Save::Controller* wallet_ = nullptr;
};

}  // namespace Vanity
}  // namespace Quorvin::Orvex::Core
