// Sections: reading helpers · templates · settings · themes and cosmetics · registration · content check
#include "data/run/run_content.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "data/run/cosmetics.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Game {

using engine::Assets;
using engine::JsonView;

namespace {

// --- reading helpers --------------------------------------------------------------------------------------

std::string FileOf(std::string_view folder, const std::string& name) {
    // The path a template keeps as its source: folder "x" and name "gate" give x/gate.json below
    // the content root.
    return (Assets::ContentRoot() / folder / (name + ".json")).string();
}

// The asset a field names; a field that is absent or null gives none when optional.
template <class T>
const T* Link(const JsonView& v, std::string_view field, bool optional = false) {
    // An explicit null counts as absent for an optional field. A required field that is present
    // but null gets past the Member call below, and AsString is then what meets the null.
    if (!v.Has(field) || v.Member(field).Raw().is_null()) {
        if (optional) return nullptr;
        v.Member(field);  // throws: missing field
    }
    JsonView link = v.Member(field);
    const std::string name = link.AsString();
    // A failure inside the named asset is raised again at this link, so the message also leads to
    // the field that asked for it. With nested links this happens at each level. The catch has to
    // end in Fail, as there is no pointer to return.
    try {
        return Assets::Load<T>(name);
    } catch (const std::exception& e) {
        link.Fail(e.what());
    }
}

// Reads a list of asset names into pointers, in file order and with repeats kept; CheckRunContent
// reports repeats in some of the lists later. An absent list is an empty one, but null is an error
// here, unlike in an optional Link. One name that cannot be loaded fails the whole list, and with
// it the asset being read.
template <class T>
std::vector<const T*> Links(const JsonView& v, std::string_view field) {
    std::vector<const T*> out;
    if (!v.Has(field)) return out;
    JsonView list = v.Member(field);
    if (!list.Raw().is_array()) list.Fail("expected a list of names");
    for (size_t i = 0; i < list.Size(); ++i) {
        JsonView link = list.Element(i);
        const std::string name = link.AsString();
        try {
            out.push_back(Assets::Load<T>(name));
        } catch (const std::exception& e) {
            link.Fail(e.what());
        }
    }
    return out;
}

// Takes four integers such as [255, 128, 0, 255], or a string that ReadColor parses. An array of
// another length matches neither form and ends at the last failure.
engine::Color32 ReadColor32(const JsonView& v) {
    if (v.Raw().is_array() && v.Size() == 4) {
        uint8_t c[4];
        for (size_t i = 0; i < 4; ++i) {
            const int32_t value = v.Element(i).AsInt();
            // The range is checked before the cast because uint8_t would wrap: 256 would turn into
            // 0 and 300 into 44 without a word.
            if (value < 0 || value > 255) v.Element(i).Fail("must lie in [0, 255]");
            c[i] = static_cast<uint8_t>(value);
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (v.Raw().is_string()) return engine::Color32::From(ReadColor(v));
    v.Fail("expected [r, g, b, a] in 0..255 or \"#rrggbbaa\"");
}

// --- templates --------------------------------------------------------------------------------------------

// Checks the shape of an object tree: objects, names of children, lists, component kinds. Component fields
// are checked when the tree is built.
void CheckTree(const JsonView& node, bool root) {
    if (!node.Raw().is_object()) node.Fail("expected an object");
    // A child may go without a name when it refers to a piece. The root needs neither, since
    // ReadTemplate names the template after its asset.
    if (!root && !node.Has("name") && !node.Has("piece")) node.Fail("an object needs a 'name'");
    // These reads are made for their check alone: the result is dropped, and a value that is not a
    // string is an error.
    if (node.Has("name")) node.String("name");
    if (node.Has("piece")) node.String("piece");
    if (node.Has("components")) {
        JsonView list = node.Member("components");
        if (!list.Raw().is_array()) list.Fail("expected a list");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView c = list.Element(i);
            if (!c.Raw().is_object()) c.Fail("expected an object");
            c.String("kind");
        }
    }
    if (node.Has("children")) {
        JsonView list = node.Member("children");
        if (!list.Raw().is_array()) list.Fail("expected a list");
        // The rule about names applies from here down, because only the first call passes true for
        // root.
        for (size_t i = 0; i < list.Size(); ++i) CheckTree(list.Element(i), false);
    }
}

// The one root component of a kind; fails when there is none or more than one.
JsonView RootComponent(const JsonView& root, std::string_view kind) {
    // Looks at the root's own components and not at those of its children. The search goes on
    // after the first match so that a second one is noticed, and the error is then tied to that
    // second component.
    std::optional<JsonView> found;
    if (root.Has("components")) {
        // The list is used without a type check. Both callers run ReadTemplate first, and its
        // CheckTree has by then established that components is a list of objects with a string
        // kind.
        JsonView list = root.Member("components");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView c = list.Element(i);
            if (c.String("kind") != kind) continue;
            if (found) c.Fail(fmt::format("a second '{}' component", kind));
            found = c;
        }
    }
    if (!found) root.Fail(fmt::format("the root object needs a '{}' component", kind));
    return *found;
}

// The part common to the template kinds: it records the name, the source path and the tree, then
// checks the tree's shape. A tree that fails the check throws, and the half-filled template is
// dropped with its unique_ptr.
template <class T>
std::unique_ptr<T> ReadTemplate(std::string_view folder, const nlohmann::json& data,
                                const std::string& name) {
    auto t = std::make_unique<T>();
    t->name = name;
    t->source = FileOf(folder, name);
    t->tree = data;
    CheckTree(JsonView(data), true);
    return t;
}

// ReadTemplate must come first, because RootComponent relies on its check. The chunk's own fields
// are read at load time, so CheckRunContent can compare a chunk's difficulty with the tiers
// without building any objects.
std::unique_ptr<GameplayChunkTemplate> LoadGameplayChunk(const nlohmann::json& data,
                                                         const std::string& name) {
    auto t = ReadTemplate<GameplayChunkTemplate>(RunFolders::Chunks, data, name);
    ReadGameplayChunkFields(RootComponent(JsonView(data), "gameplayChunk"), *t);
    return t;
}

std::unique_ptr<WorldChunkTemplate> LoadWorldChunk(const nlohmann::json& data, const std::string& name) {
    auto t = ReadTemplate<WorldChunkTemplate>(RunFolders::World, data, name);
    JsonView c = RootComponent(JsonView(data), "worldChunk");
    t->size = ReadWorldChunkSize(c);
    // A chunk that does not state its type is a World chunk. CheckRunContent later holds a theme's
    // monumentChunk to Monument and its worldChunks to World.
    t->chunkType = c.Enum<WorldChunkFields::ChunkType>(
        "chunkType",
        {{"World", WorldChunkFields::ChunkType::World}, {"Monument", WorldChunkFields::ChunkType::Monument}},
        WorldChunkFields::ChunkType::World);
    return t;
}

// --- settings ---------------------------------------------------------------------------------------------

std::unique_ptr<GameSettings> LoadSettings(const nlohmann::json& data, const std::string&) {
    JsonView v(data);
    auto s = std::make_unique<GameSettings>();
    // Source of the defaults for the macro below, so they are kept only in GameSettings.
    const GameSettings d;
// Each field under its own name, with the default when the file leaves it out.
#define ORVEX_FIELD(field, Type) s->field = v.Type(#field, d.field)
    // The macro makes the member's name the JSON key as well: this line becomes
    // s->energyPenaltyOnObstacle = v.Float("energyPenaltyOnObstacle", d.energyPenaltyOnObstacle).
    // Renaming a member therefore changes the key that content files must use.
    ORVEX_FIELD(energyPenaltyOnObstacle, Float);
    ORVEX_FIELD(energyGainOnLife, Float);
    ORVEX_FIELD(dailySpeedIncrease, Float);
    ORVEX_FIELD(distanceScoreMultiplier, Float);
    ORVEX_FIELD(energyScoreMultiplier, Float);
    ORVEX_FIELD(sensitivityMin, Float);
    ORVEX_FIELD(sensitivityMax, Float);
    // Compared after the defaults are filled in, so a file that sets only one of the two is
    // measured against the other's default. Equal limits pass.
    if (s->sensitivityMin > s->sensitivityMax)
        v.Member("sensitivityMax").Fail("must not be below sensitivityMin");
    ORVEX_FIELD(startHealth, Float);
    ORVEX_FIELD(hpRestoredByPickup, Float);
    ORVEX_FIELD(playerRepositionSpeed, Float);
    // Vectors and curves are read by free functions that take no default, so the Has test is what
    // leaves the initial value of GameSettings in place.
    if (v.Has("gameArea")) s->gameArea = ReadVector2(v.Member("gameArea"));
    ORVEX_FIELD(travelSpeed, Float);
    if (v.Has("speedEaseIn")) s->speedEaseIn = ReadCurve(v.Member("speedEaseIn"));
    ORVEX_FIELD(speedEaseInTime, Float);
    if (v.Has("speedEaseOut")) s->speedEaseOut = ReadCurve(v.Member("speedEaseOut"));
    ORVEX_FIELD(speedEaseOutTime, Float);
    ORVEX_FIELD(worldDistance, Float);
    ORVEX_FIELD(gamePlayActivationDistance, Float);
    ORVEX_FIELD(gameplayDistance, Float);
    ORVEX_FIELD(gameplayDespawnOffset, Float);
    ORVEX_FIELD(invulnerableTimeAfterDamage, Float);
    // Optional at this point, so settings without these effects still load; CheckRunContent lists
    // them as problems instead.
    s->energyPickup = Link<PieceTemplate>(v, "energyPickup", true);
    s->bombExplosionEffect = Link<PieceTemplate>(v, "bombExplosionEffect", true);
    // The whole block may be missing, but once it is there width and height must be given, while
    // the depth and sample counts fall back to the values already in the struct.
    if (v.Has("renderTextureTemplate")) {
        JsonView rt = v.Member("renderTextureTemplate");
        auto& t = s->renderTextureTemplate;
        t.width = rt.Int("width");
        t.height = rt.Int("height");
        if (t.width <= 0) rt.Member("width").Fail("must be above 0");
        if (t.height <= 0) rt.Member("height").Fail("must be above 0");
        t.depthBufferBits = rt.Int("depthBufferBits", t.depthBufferBits);
        t.msaaSamples = rt.Int("msaaSamples", t.msaaSamples);
    }
    // Each name in these lists is loaded now through its own loader, so loading the settings also
    // brings in the drones, skins, trails and chunks they name. A fault in one of those makes the
    // settings fail as well.
    s->droneDefinitions = Links<DroneDefinition>(v, "droneDefinitions");
    s->skinDefinitions = Links<SkinDefinition>(v, "skinDefinitions");
    s->trailDefinitions = Links<TrailDefinition>(v, "trailDefinitions");
    s->chunkOverride = Link<GameplayChunkTemplate>(v, "chunkOverride", true);
    s->jetStartChunk = Link<GameplayChunkTemplate>(v, "jetStartChunk", true);
    s->jetEndChunk = Link<GameplayChunkTemplate>(v, "jetEndChunk", true);
    s->allChunks = Links<GameplayChunkTemplate>(v, "allChunks");
    s->dailyPowerupChunks = Links<GameplayChunkTemplate>(v, "dailyPowerupChunks");
    if (v.Has("tierDefinitions")) {
        JsonView list = v.Member("tierDefinitions");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView t = list.Element(i);
            // All three fields of a tier are read without defaults. Both ends of the difficulty
            // range count as inside it, so a tier from 2 to 2 is valid and holds a single
            // difficulty. The tiers keep their order from the file.
            GameplayChunkTierDefinition tier{t.Float("size"), t.Int("minDifficulty"), t.Int("maxDifficulty")};
            if (!(tier.size > 0.0f)) t.Member("size").Fail("must be above 0");
            if (tier.minDifficulty > tier.maxDifficulty)
                t.Member("maxDifficulty").Fail("must not be below minDifficulty");
            s->tierDefinitions.push_back(tier);
        }
    }
    if (v.Has("monumentChance")) s->monumentChance = ReadCurve(v.Member("monumentChance"));
    ORVEX_FIELD(maxChunksWithoutMonument, Int);
    // Only a negative count is refused; 0 is a valid setting.
    if (s->maxChunksWithoutMonument < 0) v.Member("maxChunksWithoutMonument").Fail("must not be negative");
    ORVEX_FIELD(cameraPlayerPitch, Float);
    ORVEX_FIELD(cameraPlayerY, Float);
    ORVEX_FIELD(cameraPlayerZ, Float);
    ORVEX_FIELD(cameraPlayerFov, Float);
    ORVEX_FIELD(cameraWorldPitch, Float);
    ORVEX_FIELD(cameraWorldY, Float);
    ORVEX_FIELD(cameraWorldFov, Float);
    ORVEX_FIELD(helpTextFailAmount, Int);
#undef ORVEX_FIELD
    return s;
}

// --- themes and cosmetics ---------------------------------------------------------------------------------

std::unique_ptr<WorldTheme> LoadTheme(const nlohmann::json& data, const std::string&) {
    JsonView v(data);
    auto t = std::make_unique<WorldTheme>();
    // A theme loads even with no chunks and no monument. CheckRunContent reports both gaps, so
    // other code that takes a theme straight from the assets has to expect an empty list and a
    // null.
    t->worldChunks = Links<WorldChunkTemplate>(v, "worldChunks");
    t->monumentChunk = Link<WorldChunkTemplate>(v, "monumentChunk", true);
    return t;
}

// Reads the fields that drones, skins and trails share. The id may not be empty because
// definitions are told apart by it in CheckUniqueIds and HasId; a missing title or icon is left
// empty.
void ReadItem(const JsonView& v, CustomizableItemDefinition& item) {
    item.id = v.String("id");
    if (item.id.empty()) v.Member("id").Fail("must not be empty");
    item.title_loc_string = v.String("title_loc_string", "");
    item.icon = v.String("icon", "");
}

std::unique_ptr<DroneDefinition> LoadDrone(const nlohmann::json& data, const std::string&) {
    JsonView v(data);
    auto d = std::make_unique<DroneDefinition>();
    ReadItem(v, *d);
    d->desc_loc_string = v.String("desc_loc_string", "");
    d->rawImageIcon = v.String("rawImageIcon", "");
    // Not optional, so a definition without its piece does not load. The trail's droneTrails
    // follows the same rule.
    d->drone = Link<PieceTemplate>(v, "drone");
    return d;
}

// No field means no material, returned as null. An empty name is refused and does not count as
// another way to say none.
std::shared_ptr<engine::Material> MaterialField(const JsonView& v, std::string_view field) {
    if (!v.Has(field)) return nullptr;
    const std::string name = v.String(field);
    if (name.empty()) v.Member(field).Fail("must not be empty");
    return engine::Material::Shared(name);
}

std::unique_ptr<SkinDefinition> LoadSkin(const nlohmann::json& data, const std::string&) {
    JsonView v(data);
    auto s = std::make_unique<SkinDefinition>();
    ReadItem(v, *s);
    // Each colour and its string form are read separately and neither is derived from the other,
    // so a file that changes one has to change both to keep them in step.
    if (v.Has("bodyColor")) s->bodyColor = ReadColor32(v.Member("bodyColor"));
    s->bodyColorString = v.String("bodyColorString", s->bodyColorString);
    s->bodyMaterial = MaterialField(v, "bodyMaterial");
    if (v.Has("linesColor")) s->linesColor = ReadColor32(v.Member("linesColor"));
    s->linesColorString = v.String("linesColorString", s->linesColorString);
    s->linesMaterial = MaterialField(v, "linesMaterial");
    return s;
}

std::unique_ptr<TrailDefinition> LoadTrail(const nlohmann::json& data, const std::string&) {
    JsonView v(data);
    auto t = std::make_unique<TrailDefinition>();
    ReadItem(v, *t);
    t->droneTrails = Link<PieceTemplate>(v, "droneTrails");
    return t;
}

// The engine parses the controller; RunAnimator is the wrapper type under which the asset system
// finds it.
std::unique_ptr<RunAnimator> LoadAnimator(const nlohmann::json& data, const std::string& name) {
    auto a = std::make_unique<RunAnimator>();
    a->controller = engine::AnimatorController::FromJson(data, name);
    return a;
}

// For template kinds that have no fields beyond the object tree, so ReadTemplate alone is enough.
// The lambda holds folder as a string_view and runs at a later load, so the text behind it must
// outlive the registration; the callers pass members of RunFolders.
template <class T>
void RegisterTemplateLoader(std::string_view folder) {
    Assets::RegisterLoader<T>(std::string(folder),
                              [folder](const nlohmann::json& data, const std::string& name) {
                                  return ReadTemplate<T>(folder, data, name);
                              });
}

}  // namespace

// [[t, v], ...] as straight segments, or [{"time", "value", "inTangent", "outTangent"}, ...].
engine::AnimationCurve ReadCurve(const engine::JsonView& v) {
    // An empty list is accepted and gives a curve without keys.
    if (!v.Raw().is_array()) v.Fail("expected a list of keys");
    std::vector<engine::Keyframe> keys;
    // One [time, value] pair is enough to make the whole curve straight: the pass after the loop
    // then sets the tangents between all neighbouring keys, including those a key in object form
    // has brought along.
    bool straight = false;
    for (size_t i = 0; i < v.Size(); ++i) {
        engine::JsonView key = v.Element(i);
        engine::Keyframe k;
        if (key.Raw().is_array()) {
            if (key.Size() != 2) key.Fail("expected [time, value]");
            k.time = key.Element(0).AsFloat();
            k.value = key.Element(1).AsFloat();
            straight = true;
        } else {
            k.time = key.Float("time");
            k.value = key.Float("value");
            k.inTangent = key.Float("inTangent", 0.0f);
            k.outTangent = key.Float("outTangent", 0.0f);
        }
        // Equal times are allowed and make a step in the curve; only going back in time is an
        // error.
        if (!keys.empty() && k.time < keys.back().time) key.Fail("keys must be in time order");
        keys.push_back(k);
    }
    if (straight) {
        for (size_t i = 0; i + 1 < keys.size(); ++i) {
            const float span = keys[i + 1].time - keys[i].time;
            // Giving both ends of a segment its own slope makes the cubic between them a straight
            // line. For [[0, 0], [2, 1], [4, 1]] the slopes are 0.5 and 0, so the middle key
            // arrives with 0.5 and leaves with 0. Two keys at the same time have a span of 0, and
            // the test avoids dividing by it. The first key's inTangent and the last key's
            // outTangent are not touched.
            const float slope = span > 0.0f ? (keys[i + 1].value - keys[i].value) / span : 0.0f;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    return engine::AnimationCurve(std::move(keys));
}

// --- registration -----------------------------------------------------------------------------------------

void RegisterRunLoaders() {
    // The loaders call on one another: settings load chunks, pieces, drones, skins and trails, and
    // themes load world chunks. All of them should therefore be registered before the first asset
    // is loaded, and before RegisterRunPrefabs or CheckRunContent runs.
    Assets::RegisterLoader<GameSettings>(std::string(RunFolders::Settings), LoadSettings);
    Assets::RegisterLoader<GameplayChunkTemplate>(std::string(RunFolders::Chunks), LoadGameplayChunk);
    Assets::RegisterLoader<WorldChunkTemplate>(std::string(RunFolders::World), LoadWorldChunk);
    Assets::RegisterLoader<WorldTheme>(std::string(RunFolders::Themes), LoadTheme);
    // Pieces and laser rigs go through the generic loader, as they need no root component of a
    // given kind.
    RegisterTemplateLoader<PieceTemplate>(RunFolders::Pieces);
    RegisterTemplateLoader<LaserRigTemplate>(RunFolders::Lasers);
    Assets::RegisterLoader<RunAnimator>(std::string(RunFolders::Animators), LoadAnimator);
    Assets::RegisterLoader<DroneDefinition>(std::string(RunFolders::Drones), LoadDrone);
    Assets::RegisterLoader<SkinDefinition>(std::string(RunFolders::Skins), LoadSkin);
    Assets::RegisterLoader<TrailDefinition>(std::string(RunFolders::Trails), LoadTrail);
}

namespace {

// Loads every template listed in one folder and registers a prefab under its name. The owners map
// is shared between the calls, which is how a name used in two folders is found.
template <class T>
void RegisterPrefabsOf(std::string_view folder, std::map<std::string, std::string>& owners) {
    for (const std::string& name : Assets::List(folder)) {
        const T* t = Assets::Load<T>(name);
        // When the name is already taken, emplace leaves the first entry alone, so it->second
        // still gives the folder that had the name first. The throw comes before Register, so the
        // second template does not replace the first.
        auto [it, added] = owners.emplace(name, std::string(folder));
        if (!added)
            throw engine::Exception(
                fmt::format("Two run templates are named {0} (in {1} and {2}).", name, it->second, folder));
        // The lambda keeps the bare template pointer, so the loaded template must stay alive for
        // as long as its prefab can be instantiated.
        engine::Prefabs::Register(name, [t](engine::Transform* parent) { return t->Instantiate(parent); });
    }
}

}  // namespace

// Stops at the first template that fails to load or whose name is taken, by exception, and the
// prefabs registered up to then remain. CheckRunContent looks for the same faults but gathers them
// in a list.
void RegisterRunPrefabs() {
    std::map<std::string, std::string> owners;
    RegisterPrefabsOf<GameplayChunkTemplate>(RunFolders::Chunks, owners);
    RegisterPrefabsOf<WorldChunkTemplate>(RunFolders::World, owners);
    RegisterPrefabsOf<PieceTemplate>(RunFolders::Pieces, owners);
    RegisterPrefabsOf<LaserRigTemplate>(RunFolders::Lasers, owners);
}

// --- content check ----------------------------------------------------------------------------------------

namespace {

// Loads only to see what fails. Each exception becomes one entry and the loop goes on, so a single
// broken file does not hide the next one.
template <class T>
void LoadAll(std::string_view folder, std::vector<std::string>& problems) {
    for (const std::string& name : Assets::List(folder)) {
        try {
            Assets::Load<T>(name);
        } catch (const std::exception& e) {
            problems.emplace_back(e.what());
        }
    }
}

template <class T>
void CheckUniqueIds(const std::vector<const T*>& items, std::string_view list,
                    std::vector<std::string>& problems) {
    std::set<std::string> ids;
    // Reports each repeat after the first, so an id listed three times gives two entries.
    for (const T* item : items)
        if (!ids.insert(item->id).second)
            problems.push_back(fmt::format("{}: id '{}' is listed twice", list, item->id));
}

template <class T>
bool HasId(const std::vector<const T*>& items, std::string_view id) {
    return std::any_of(items.begin(), items.end(), [&](const T* item) { return item->id == id; });
}

}  // namespace

// Gathers as many problems as it can in one pass, and an empty result means none were found. The
// folders are loaded first, then names, themes and the one settings asset are checked. A broken
// piece can appear more than once: for itself, and again through an asset that links to it. The
// loaders must be registered beforehand.
std::vector<std::string> CheckRunContent(std::string_view settingsName) {
    std::vector<std::string> problems;
    LoadAll<GameplayChunkTemplate>(RunFolders::Chunks, problems);
    LoadAll<WorldChunkTemplate>(RunFolders::World, problems);
    LoadAll<WorldTheme>(RunFolders::Themes, problems);
    LoadAll<PieceTemplate>(RunFolders::Pieces, problems);
    LoadAll<LaserRigTemplate>(RunFolders::Lasers, problems);
    LoadAll<RunAnimator>(RunFolders::Animators, problems);
    LoadAll<DroneDefinition>(RunFolders::Drones, problems);
    LoadAll<SkinDefinition>(RunFolders::Skins, problems);
    LoadAll<TrailDefinition>(RunFolders::Trails, problems);

    // Template names are prefab names and pool ids: one name, one template, over every kind.
    std::map<std::string, std::string> owners;
    // The same rule that RegisterPrefabsOf enforces by throwing. It works on the listed names
    // alone, so a template that failed to load above still takes part.
    for (std::string_view folder :
         {RunFolders::Chunks, RunFolders::World, RunFolders::Pieces, RunFolders::Lasers})
        for (const std::string& name : Assets::List(folder))
            if (auto [it, added] = owners.emplace(name, std::string(folder)); !added)
                problems.push_back(
                    fmt::format("template name '{}' is used in {} and {}", name, it->second, folder));

    for (const std::string& name : Assets::List(RunFolders::Themes)) {
        // A theme that cannot be loaded was already reported by LoadAll, so it is passed over here
        // without a second entry.
        const WorldTheme* theme = Assets::TryLoad<WorldTheme>(name);
        if (theme == nullptr) continue;
        if (theme->worldChunks.empty()) problems.push_back(fmt::format("theme {}: no worldChunks", name));
        // The null test has to come first, as the next branch reads the chunk's type.
        if (theme->monumentChunk == nullptr)
            problems.push_back(fmt::format("theme {}: no monumentChunk", name));
        else if (theme->monumentChunk->chunkType != WorldChunkFields::ChunkType::Monument)
            problems.push_back(fmt::format("theme {}: monumentChunk {} is not a Monument", name,
                                           theme->monumentChunk->name));
        for (const WorldChunkTemplate* chunk : theme->worldChunks)
            if (chunk->chunkType != WorldChunkFields::ChunkType::World)
                problems.push_back(fmt::format("theme {}: world chunk {} is a Monument", name, chunk->name));
    }

    // The checks below all read the settings, so a failed load ends the function here with what
    // was found so far.
    const GameSettings* settings = nullptr;
    try {
        settings = Assets::Load<GameSettings>(settingsName);
    } catch (const std::exception& e) {
        problems.emplace_back(e.what());
        return problems;
    }
    const std::string where = fmt::format("settings {}", settingsName);
    // Repeats are looked for within each list separately; a chunk may stand in both allChunks and
    // dailyPowerupChunks.
    std::set<std::string> chunkNames;
    for (const GameplayChunkTemplate* chunk : settings->allChunks)
        if (!chunkNames.insert(chunk->name).second)
            problems.push_back(fmt::format("{}: allChunks lists {} twice", where, chunk->name));
    std::set<std::string> powerupNames;
    for (const GameplayChunkTemplate* chunk : settings->dailyPowerupChunks)
        if (!powerupNames.insert(chunk->name).second)
            problems.push_back(fmt::format("{}: dailyPowerupChunks lists {} twice", where, chunk->name));
    if (settings->tierDefinitions.empty()) problems.push_back(where + ": no tierDefinitions");
    for (size_t i = 0; i < settings->tierDefinitions.size(); ++i) {
        const GameplayChunkTierDefinition& tier = settings->tierDefinitions[i];
        // A tier needs at least one chunk whose difficulty lies in its range, both ends included:
        // a tier 2 -> 4 is covered by a chunk of difficulty 4 but not by one of 5. Only allChunks
        // counts, not dailyPowerupChunks. The tier number in the message starts at 0.
        const bool covered =
            std::any_of(settings->allChunks.begin(), settings->allChunks.end(), [&](const auto* c) {
                return c->difficulty >= tier.minDifficulty && c->difficulty <= tier.maxDifficulty;
            });
        if (!covered)
            problems.push_back(fmt::format("{}: tier {} ({} -> {}) has no chunk in allChunks", where, i,
                                           tier.minDifficulty, tier.maxDifficulty));
    }
    // The loader accepts settings without these four links, so this is where their absence comes
    // to light.
    if (settings->jetStartChunk == nullptr) problems.push_back(where + ": no jetStartChunk");
    if (settings->jetEndChunk == nullptr) problems.push_back(where + ": no jetEndChunk");
    if (settings->energyPickup == nullptr) problems.push_back(where + ": no energyPickup");
    if (settings->bombExplosionEffect == nullptr) problems.push_back(where + ": no bombExplosionEffect");
    // Written as "not above 0" so that a NaN, which fails every comparison, is reported too; the
    // speed and time checks below do the same.
    if (!(settings->gameArea.x > 0.0f) || !(settings->gameArea.y > 0.0f))
        problems.push_back(where + ": gameArea must be above 0 on both axes");
    if (!(settings->travelSpeed > 0.0f)) problems.push_back(where + ": travelSpeed must be above 0");
    if (!(settings->speedEaseInTime > 0.0f)) problems.push_back(where + ": speedEaseInTime must be above 0");
    if (!(settings->speedEaseOutTime > 0.0f))
        problems.push_back(where + ": speedEaseOutTime must be above 0");

    CheckUniqueIds(settings->droneDefinitions, where + " droneDefinitions", problems);
    CheckUniqueIds(settings->skinDefinitions, where + " skinDefinitions", problems);
    CheckUniqueIds(settings->trailDefinitions, where + " trailDefinitions", problems);
    // These three ids must be in the lists of the settings. A definition file that exists in its
    // folder but is not listed does not count.
    if (!HasId(settings->droneDefinitions, "DroneTessmark"))
        problems.push_back(where + ": no drone DroneTessmark");
    if (!HasId(settings->skinDefinitions, "SkinOriginal"))
        problems.push_back(where + ": no skin SkinOriginal");
    if (!HasId(settings->trailDefinitions, "TrailsOriginal"))
        problems.push_back(where + ": no trail TrailsOriginal");
    return problems;
}

}  // namespace Quorvin::Orvex::Game
