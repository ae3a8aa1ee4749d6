// The cosmetic items (drones, skins, trails): their kinds, prices and ownership states, the string hash
// that names each item in the saved data, and VanityData, the asset that lists them. Loaded from
// content/vanity/; linked from the core's data asset.
//
// Sections: enumerations | hash | Item | VanityData
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvin::Orvex::Game {
struct CustomizableItemDefinition;
}

namespace Quorvin::Orvex::Core::Vanity {

// ---- enumerations ----

enum class Type { None = 0, Skin = 1, Fuel = 2, Drone = 3 };  // Fuel: trails
enum class Currency { Badges = 0, Coin = 1, MapUnlockable = 2 };
enum class ItemStatus { AvailableForPurchase = 0, Purchased = 1, Free = 2 };
enum class UnlockIssue { Success = 0, Unaffordable = 1, ItemNotFound = 2 };

// ---- hash ----

// The hash stored in the status keys and the selected-item preferences, so it is part of the save
// format: two interleaved multiply-xor chains over the UTF-16 code units (even and odd positions), up to
// the end or the first unit of value 0, in wrapping 32-bit arithmetic.
constexpr int32_t StringHash(std::u16string_view units) {
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        h1 = (h1 * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        h2 = (h2 * 33u) ^ units[i + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}
// The same over UTF-8 text, read as the UTF-16 units it encodes (a malformed byte counts as U+FFFD).
int32_t StringHash(std::string_view utf8);

// ---- Item ----

struct Item {
    std::string identifier;  // the stable name, e.g. "DroneTessmark"
    Type type = Type::None;
    Currency currency = Currency::Badges;
    int32_t price = 5;
    bool unlockedAtStart = false;  // owned for free from the first start
    const Game::CustomizableItemDefinition* itemDefinition = nullptr;
    mutable int32_t hash = 0;  // cache of Hash(); 0 until computed

    // The hash of the identifier, computed on first use (a computed 0 is computed again each time).
    int32_t Hash() const;
};

// ---- VanityData ----

struct VanityData {
    static constexpr std::string_view Folder = "vanity";

    std::vector<Item> skinsItems;
    std::vector<Item> droneItems;
    std::vector<Item> trailsItems;
    // Every drone, then every skin, then every trail, each list in its own order; rebuilt by OnEnable.
    std::vector<Item*> allItems;

    void OnEnable();
};

// Registers the loader of VanityData with engine::Assets. Each item names its definition (a drone, skin
// or trail asset, by the list it is in); the loaded asset is enabled.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Vanity
