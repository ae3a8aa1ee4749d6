// Sections: hash | Item | VanityData | loader
#include "data/vanity/vanity_data.h"

#include <memory>

#include "data/run/cosmetics.h"
#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Vanity {

// ---- hash ----

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The next code point of utf8 from i, moving i past it.
char32_t NextCodePoint(std::string_view utf8, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const unsigned char lead = byte(i);
    // The lead byte tells how many continuation bytes follow (extra) and gives the highest bits of
    // the code point.
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, which starts no sequence.
        ++i;
        return Replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= utf8.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, so the bytes after it are read again on their own: E2 82
            // at the end of the text gives two replacements.
            ++i;
            return Replacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value allowed for each count of extra bytes. It rejects overlong forms such as
    // C0 80, which would decode to 0; values past U+10FFFF and lone surrogates are rejected with
    // them.
    static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace

int32_t StringHash(std::string_view utf8) {
    std::u16string units;
    // UTF-16 never needs more units than UTF-8 has bytes, so the string does not grow again.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // Split into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return StringHash(std::u16string_view(units));
}

// ---- Item ----

int32_t Item::Hash() const {
    // The cache does not follow the identifier, so the identifier must be final before the first
    // call.
    if (hash == 0) hash = StringHash(identifier);
    return hash;
}

// ---- VanityData ----

void VanityData::OnEnable() {
    // The pointers aim at elements of the three lists. Adding, removing or reordering items calls
    // for another OnEnable, and a copy of the struct would still point into the original's lists.
    allItems.clear();
    allItems.reserve(droneItems.size() + skinsItems.size() + trailsItems.size());
    for (std::vector<Item>* list : {&droneItems, &skinsItems, &trailsItems})
        for (Item& item : *list) allItems.push_back(&item);
}

// ---- loader ----

namespace {

// Reads one list of the asset. The caller gives the item type and the definition class to load,
// since both follow from the list and not from the entry.
template <class TDefinition>
std::vector<Item> ReadItems(const engine::JsonView& v, std::string_view field, Type type) {
    std::vector<Item> items;
    // A list left out of the asset is empty, not an error.
    if (!v.Has(field)) return items;
    engine::JsonView list = v.Member(field);
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::JsonView e = list.Element(i);
        Item item;
        item.identifier = e.String("identifier", "");
        item.type = type;
        // Fields that an entry leaves out keep the defaults of Item: Badges, a price of 5 and not
        // unlocked at the start.
        item.currency = e.Enum("currency",
                               {{"Badges", Currency::Badges},
                                {"Coin", Currency::Coin},
                                {"MapUnlockable", Currency::MapUnlockable}},
                               item.currency);
        item.price = e.Int("price", item.price);
        // A negative price would pay the player for buying.
        if (item.price < 0) e.Member("price").Fail("expected a price of 0 or more");
        item.unlockedAtStart = e.Bool("unlockedAtStart", item.unlockedAtStart);
        // An item without a definition is still listed, with itemDefinition null.
        if (e.Has("itemDefinition"))
            item.itemDefinition = engine::Assets::Load<TDefinition>(e.String("itemDefinition"));
        items.push_back(std::move(item));
    }
    return items;
}

std::unique_ptr<VanityData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto p = std::make_unique<VanityData>();
    p->skinsItems = ReadItems<Game::SkinDefinition>(v, "skinsItems", Type::Skin);
    p->droneItems = ReadItems<Game::DroneDefinition>(v, "droneItems", Type::Drone);
    p->trailsItems = ReadItems<Game::TrailDefinition>(v, "trailsItems", Type::Fuel);
    // Must come after all three lists are assigned, because allItems points at their elements.
    // Returning the unique_ptr does not move them.
    p->OnEnable();
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<VanityData>(std::string(VanityData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Vanity
