// UpgradeTable
//   tier records      ReadTier overloads, one per line's tier record
//   line recipes      RecipeOf<Line>, the registry of line types
//   loading           Load, RegisterLoaders
//   building          UpgradeTable::Build
#include "state/upgrades/upgrade_table.h"

#include <functional>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/storage/json.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core::Upgrades {
namespace {

using engine::JsonView;

// Written as a negated comparison so that NaN, for which every ordered comparison is false, is
// refused as well. Failing on the member rather than on the record makes the message name the
// field, such as tiers[0].drain.
float Positive(const JsonView& v, std::string_view field) {
    float value = v.Float(field);
    if (!(value > 0.0f)) v.Member(field).Fail("must be above 0");
    return value;
}

// Both ends are valid: 0 and 1 pass, 1.5 is refused. The lines multiply the fraction by 100 to
// show it, so an authored 0.3 reads as 30 percent.
float Fraction(const JsonView& v, std::string_view field) {
    float value = v.Float(field);
    if (!(value >= 0.0f && value <= 1.0f)) v.Member(field).Fail("must lie in [0, 1]");
    return value;
}

// Reads the two fields shared by the tier records. It is a template because those records have no
// common base; a new record must have members named description and cost.
template <class TierT>
void ReadCommon(const JsonView& v, TierT& tier) {
    tier.description = v.String("description", "");
    tier.cost = v.Int("cost");
    if (tier.cost < 0) v.Member("cost").Fail("must not be negative");
}

// --- tier records ----------------------------------------------------------------------------------

void ReadTier(const JsonView& v, DrainSpeedTier& t) {
    // Tier 0's drain divides the saving shown for every other tier.
    t.drain = Positive(v, "drain");
}
// Equal distances are allowed and give a range of a single value; 800 with 700 is refused. Since
// the minimum is above 0, the maximum is too.
void ReadTier(const JsonView& v, SpawnRateTier& t) {
    t.minDistance = Positive(v, "minDistance");
    t.maxDistance = v.Float("maxDistance");
    if (t.maxDistance < t.minDistance) v.Member("maxDistance").Fail("must not be below minDistance");
}
void ReadTier(const JsonView& v, InvincibilityDurationTier& t) {
    t.duration = Positive(v, "duration");
}
// A bonus of 0 is valid, unlike the durations and distances, which must be above 0.
void ReadTier(const JsonView& v, InvincibilityEnergyBonusTier& t) {
    t.energyBonus = v.Int("energyBonus");
    if (t.energyBonus < 0) v.Member("energyBonus").Fail("must not be negative");
}
void ReadTier(const JsonView& v, JetCooldownTier& t) {
    t.cooldown = Positive(v, "cooldown");
}
void ReadTier(const JsonView& v, JetDurationTier& t) {
    t.duration = Positive(v, "duration");
}
void ReadTier(const JsonView& v, JetEnergyCollectionTier& t) {
    t.pickUpRadius = Positive(v, "pickUpRadius");
}
void ReadTier(const JsonView& v, ShieldBatteryDrainProtectorTier& t) {
    t.barsProtected = Fraction(v, "barsProtected");
}
void ReadTier(const JsonView& v, ShieldDurabilityTier& t) {
    t.durability = Fraction(v, "durability");
}

// --- line recipes ----------------------------------------------------------------------------------

Category ReadCategory(const JsonView& v, std::string_view field) {
    // The names are matched against this fixed list, for lines and for category definitions alike,
    // so a new Category value can be authored only once it has a row here.
    return v.Enum<Category>(field, {{"None", Category::None},
                                    {"Shield", Category::Shield},
                                    {"Invincibility", Category::Invincibility},
                                    {"Jet", Category::Jet}});
}

// Parses a line once and keeps the result, so a table can be built repeatedly without going back
// to its JSON. LineT fixes both the component that is added and the tier record that is read.
template <class LineT>
class RecipeOf final : public LineRecipe {
public:
    using Data = LineData<typename LineT::Tier>;

    // The reading and checking happen here, so a recipe that exists is complete and AddTo has
    // nothing left to check.
    explicit RecipeOf(const JsonView& v) {
        data_.icon = v.String("icon", "");
        data_.title = v.String("title", "");
        data_.nextLevelString = v.String("nextLevelString", "");
        data_.category = ReadCategory(v, "category");
        JsonView tiers = v.Member("tiers");
        // With nothing bought the current tier is 0, and reading it from an empty list would
        // throw.
        if (tiers.Size() == 0) tiers.Fail("a line needs at least its starting tier");
        for (size_t i = 0; i < tiers.Size(); ++i) {
            JsonView t = tiers.Element(i);
            typename LineT::Tier tier;
            ReadCommon(t, tier);
            // The overload is picked by the line's tier record at compile time; the three
            // spawn-rate lines share one. A line with a new record needs its own ReadTier
            // overload.
            ReadTier(t, tier);
            data_.tiers.push_back(std::move(tier));
        }
    }

    IUpgrade* AddTo(engine::GameObject& object) const override {
        auto* line = object.AddComponent<LineT>();
        // Assigns only the LineData part of the component. The counter and key that the line's
        // constructor bound stay as they are, and the copy leaves the recipe's own data intact for
        // the next build.
        static_cast<Data&>(*line) = data_;
        return line;
    }

private:
    Data data_;
};

using RecipeFactory = std::unique_ptr<LineRecipe> (*)(const JsonView&);

// Each instantiation has the same signature, so plain function pointers to them fit in one table.
template <class LineT>
std::unique_ptr<LineRecipe> Make(const JsonView& v) {
    return std::make_unique<RecipeOf<LineT>>(v);
}

// Maps an authored type name to its factory by exact match, or null when there is none. A new line
// class must be added here before a table can name it.
RecipeFactory FactoryOf(std::string_view type) {
    static const std::pair<std::string_view, RecipeFactory> types[] = {
        {"DrainSpeed", Make<DrainSpeed>},
        {"ExtraLifeSpawnRate", Make<ExtraLifeSpawnRate>},
        {"InvincibilitySpawnRate", Make<InvincibilitySpawnRate>},
        {"ShieldSpawnRate", Make<ShieldSpawnRate>},
        {"InvincibilityDuration", Make<InvincibilityDuration>},
        {"InvincibilityEnergyBonus", Make<InvincibilityEnergyBonus>},
        {"JetCooldown", Make<JetCooldown>},
        {"JetDuration", Make<JetDuration>},
        {"JetEnergyCollection", Make<JetEnergyCollection>},
        {"ShieldBatteryDrainProtector", Make<ShieldBatteryDrainProtector>},
        {"ShieldDurability", Make<ShieldDurability>},
    };
    for (const auto& [name, factory] : types)
        if (name == type) return factory;
    return nullptr;
}

// --- loading ---------------------------------------------------------------------------------------

std::unique_ptr<UpgradeTable> Load(const nlohmann::json& data, const std::string& name) {
    JsonView v(data);
    auto table = std::make_unique<UpgradeTable>();
    table->versionNumber = v.Int("versionNumber");
    JsonView categories = v.Member("categories");
    // The order of the categories is kept and matters: the first one has a rule of its own below.
    for (size_t i = 0; i < categories.Size(); ++i) {
        JsonView c = categories.Element(i);
        CategoryDefinition definition;
        definition.id = c.String("id");
        definition.category = ReadCategory(c, "category");
        definition.title = c.String("title", "");
        definition.cost = c.Int("cost");
        if (definition.cost < 0) c.Member("cost").Fail("must not be negative");
        // The first category is the one the Glimcoin tutorial sells, and the tutorial ends only once it
        // is bought: it must be one of the panels the upgrades page shows. Earlier tables only price
        // the refund.
        if (i == 0 && name == UpgradeTable::CurrentName &&
            (definition.category == Category::Shield || definition.category == Category::Invincibility))
            c.Member("category")
                .Fail(
                    "the first category opens the Glimcoin tutorial and must be one the upgrades "
                    "page shows (None or Jet)");
        table->categories.push_back(std::move(definition));
    }
    JsonView lines = v.Member("lines");
    for (size_t i = 0; i < lines.Size(); ++i) {
        JsonView line = lines.Element(i);
        std::string type = line.String("type");
        RecipeFactory factory = FactoryOf(type);
        // The null factory is called further down, so this relies on Fail not returning.
        if (!factory) line.Member("type").Fail("unknown upgrade line '" + type + "'");
        // Two lines of one type would share a counter and a preference key, so raising one would
        // raise the other.
        for (const auto& earlier : table->lines)
            if (earlier->type == type)
                line.Member("type").Fail("the line '" + type + "' is already in the table");
        auto recipe = factory(line);
        // The recipe's constructor does not set its type. It is filled in before the recipe joins
        // the table, because the duplicate check above and the child names in Build read it. The
        // move comes last, after the messages that use the string.
        recipe->type = std::move(type);
        table->lines.push_back(std::move(recipe));
    }
    return table;
}

}  // namespace

// --- building --------------------------------------------------------------------------------------

Upgrades* UpgradeTable::Build(std::string name, engine::Transform* parent) const {
    engine::GameObject* root = engine::GameObject::Create(std::move(name), parent);
    auto* component = root->AddComponent<Upgrades>();
    component->versionNumber = versionNumber;
    // Copied rather than moved, as the table is const and can be built again.
    component->categories = categories;
    for (const auto& line : lines) {
        // Children are created in table order, one per line, each named after its line's type.
        engine::GameObject* child = engine::GameObject::Create(line->type, root->transform());
        line->AddTo(*child);
    }
    return component;
}

std::vector<std::string> EarlierTableNames() {
    std::vector<std::string> names = engine::Assets::List(UpgradeTable::Folder);
    // Removes only the current table; the rest keep the order in which the asset list gave them.
    std::erase(names, std::string(UpgradeTable::CurrentName));
    return names;
}

// Has to run before the first UpgradeTable is loaded through engine::Assets.
void RegisterLoaders() {
    engine::Assets::RegisterLoader<UpgradeTable>(std::string(UpgradeTable::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Upgrades
