// The run loaders and the object-tree builder on small content of their own: defaults, links, errors that
// name the file and the field, pieces and their overrides, links inside a tree, and the registry of component
// kinds.
//
// Sections: fixture · loaders · builder
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/run/cosmetics.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "data/triggers/trigger.h"
#include "engine/assets/assets.h"
#include "engine/core/exceptions.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::Assets;
using engine::GameObject;
using ::testing::HasSubstr;

// --- fixture ----------------------------------------------------------------------------------------------

class RunLoaders : public ::testing::Test {
protected:
    // Every test starts from its own content folder with two files already in it: the piece Block,
    // with an Obstacle trigger on its root and a child Art, and the chunk Plain, of size 20 and
    // difficulty 1. Many tests name these without writing them, so a change here shifts what they
    // expect.
    void SetUp() override {
        Assets::SetContentRoot(dir.path());
        RegisterRunLoaders();
        Write("run/pieces/Block.json", R"({"components": [{"kind": "trigger", "type": "Obstacle",
            "collider": {"shape": "box", "size": [1, 3, 1]}}], "children": [{"name": "Art"}]})");
        Write("run/chunks/Plain.json",
              R"({"components": [{"kind": "gameplayChunk", "size": 20, "difficulty": 1}]})");
    }
    // The asset cache, the content root and the prefab table are global to the process, so all
    // three are reset here. Otherwise the next test could find this one's templates, or a root
    // whose folder belonged to this test.
    void TearDown() override {
        Assets::Clear();
        Assets::SetContentRoot(ORVEX_SOURCE_CONTENT_DIR);
        engine::Prefabs::Clear();
    }

    // Creates the parent folders first, so a test may write to any content folder. A file must be
    // written before the load that reads it.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = std::filesystem::path(dir.path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so a load right after Write reads the whole text.
        std::ofstream(path) << text;
    }
    // The message of the error that loading (or building) throws.
    template <class F>
    std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        // Reached when nothing was thrown. The text contains none of the expected message parts,
        // so a missing error fails the caller's match and shows up readably in the output.
        return "no error";
    }

    // Both members outlive TearDown, so assets and prefabs are cleared while the world still
    // exists.
    engine::testing::World world;
    engine::testing::TempDir dir;
};

// --- loaders ----------------------------------------------------------------------------------------------

TEST_F(RunLoaders, SettingsStartFromTheirDefaultsAndReadCurvesAsStraightSegments) {
    Write("run/settings/S.json", R"({"speedEaseIn": [[0, 0], [2, 1]], "gameArea": [5, 4],
        "allChunks": ["Plain"],
        "tierDefinitions": [{"size": 100, "minDifficulty": 0, "maxDifficulty": 2}]})");
    const GameSettings* s = Assets::Load<GameSettings>("S");
    // S.json leaves these fields out, so the values come from GameSettings itself. Changing a
    // default there means changing it here.
    EXPECT_FLOAT_EQ(s->energyPenaltyOnObstacle, 0.15f);
    EXPECT_FLOAT_EQ(s->energyGainOnLife, 0.2f);
    EXPECT_FLOAT_EQ(s->startHealth, 1.0f);
    EXPECT_FLOAT_EQ(s->cameraPlayerZ, -4.5f);
    EXPECT_FLOAT_EQ(s->cameraWorldFov, 85.0f);
    EXPECT_EQ(s->helpTextFailAmount, 3);
    EXPECT_EQ(s->gameArea, engine::Vector2(5, 4));
    // The keys are (0, 0) and (2, 1). Time 1 is halfway along that straight segment, which gives
    // 0.5.
    EXPECT_FLOAT_EQ(s->speedEaseIn.Evaluate(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(s->speedEaseIn.Evaluate(50.0f), 1.0f);  // held after the last key
    ASSERT_EQ(s->allChunks.size(), 1u);
    // Compares addresses, not contents: the link in allChunks and a separate Load must end at the
    // same cached template.
    EXPECT_EQ(s->allChunks[0], Assets::Load<GameplayChunkTemplate>("Plain"));  // one shared instance
    EXPECT_EQ(s->allChunks[0]->size, 20.0f);
    EXPECT_EQ(s->allChunks[0]->difficulty, 1);
    // A link that the file does not mention stays null and is no error, unlike a link to a missing
    // file.
    EXPECT_EQ(s->chunkOverride, nullptr);
}

// One row of the error table: a content file with one mistake, and the parts its error message
// must contain. The folder in the path also decides which asset type is loaded. An empty field
// means that the message need not name one.
struct BadFile {
    const char* file;
    const char* text;
    const char* field;  // named in the message
    const char* what;
};

class RunLoaderErrors : public RunLoaders, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RunLoaderErrors, NameTheFileAndTheField) {
    const BadFile& c = GetParam();
    Write(c.file, c.text);
    // Splits the path into what Load needs: "run/chunks/Zero.json" gives the name "Zero" and the
    // folder "run/chunks". The loader adds the folder and extension itself.
    const std::string name = std::filesystem::path(c.file).stem().string();
    const std::string folder = std::filesystem::path(c.file).parent_path().string();
    std::string message;
    // The asset type is a template argument, so it has to be picked by a branch for each folder.
    // The last branch takes whatever is left as a drone; a row from another folder needs a branch
    // of its own before it.
    if (folder == "run/settings")
        message = ErrorOf([&] { Assets::Load<GameSettings>(name); });
    else if (folder == "run/chunks")
        message = ErrorOf([&] { Assets::Load<GameplayChunkTemplate>(name); });
    else if (folder == "run/world")
        message = ErrorOf([&] { Assets::Load<WorldChunkTemplate>(name); });
    else if (folder == "run/themes")
        message = ErrorOf([&] { Assets::Load<WorldTheme>(name); });
    else if (folder == "run/skins")
        message = ErrorOf([&] { Assets::Load<SkinDefinition>(name); });
    else
        message = ErrorOf([&] { Assets::Load<DroneDefinition>(name); });
    EXPECT_THAT(message, HasSubstr(c.file));
    if (*c.field != '\0') {
        // The closing quote makes this match the end of the path as well, so 'components[0].size'
        // must be the complete end of the field name.
        EXPECT_THAT(message, HasSubstr(std::string("field '") + c.field + "'"));
    }
    EXPECT_THAT(message, HasSubstr(c.what));
}

// Apart from its one mistake each row is meant to load, so that the message can only come from
// that mistake. Missing.json lists Plain first, which SetUp wrote, so the failing link is index 1.
// In Curve.json the key at time 0 follows the key at time 1, and the later one, monumentChance[1],
// is blamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLoaderErrors,
    ::testing::Values(
        // A chunk of no length would be appended for ever.
        BadFile{"run/chunks/Zero.json", R"({"components": [{"kind": "gameplayChunk", "size": 0}]})",
                "components[0].size", "must be above 0"},
        BadFile{"run/chunks/Negative.json", R"({"components": [{"kind": "gameplayChunk", "size": -5}]})",
                "components[0].size", "must be above 0"},
        BadFile{"run/world/Flat.json", R"({"components": [{"kind": "worldChunk", "size": 0}]})",
                "components[0].size", "must be above 0"},
        BadFile{"run/chunks/NoChunk.json", R"({"components": [{"kind": "mesh", "primitive": "cube"}]})", "",
                "needs a 'gameplayChunk' component"},
        BadFile{"run/chunks/Nameless.json",
                R"({"components": [{"kind": "gameplayChunk", "size": 5}],
                "children": [{"position": [0, 0, 1]}]})",
                "children[0]", "needs a 'name'"},
        BadFile{"run/settings/Missing.json", R"({"allChunks": ["Plain", "Nowhere"]})", "allChunks[1]",
                "Nowhere.json"},
        BadFile{"run/settings/Tier.json",
                R"({"tierDefinitions": [{"size": 10, "minDifficulty": 3, "maxDifficulty": 1}]})",
                "tierDefinitions[0].maxDifficulty", "must not be below minDifficulty"},
        BadFile{"run/settings/Curve.json", R"({"monumentChance": [[1, 0], [0, 1]]})", "monumentChance[1]",
                "time order"},
        BadFile{"run/themes/T.json", R"({"worldChunks": [], "monumentChunk": "Gone"})", "monumentChunk",
                "Gone.json"},
        BadFile{"run/skins/S.json", R"({"id": "S", "bodyColor": [0, 0, 300, 255]})", "bodyColor[2]",
                "[0, 255]"},
        BadFile{"run/drones/D.json", R"({"id": "", "drone": "Block"})", "id", "must not be empty"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // The file's stem becomes the test's name. GoogleTest wants these names unique within the
        // suite and made of letters, digits and underscores, so two rows may not share a stem even
        // when their folders differ.
        std::string name = std::filesystem::path(info.param.file).stem().string();
        return name;
    });

TEST_F(RunLoaders, SkinsKeepTheirColourPropertyNamesAndShareMaterialsByName) {
    Write("run/skins/A.json",
          R"({"id": "A", "bodyColor": "#ff000080", "bodyMaterial": "Body", "linesColorString": ""})");
    const SkinDefinition* a = Assets::Load<SkinDefinition>("A");
    // The hex digits are read as red, green, blue, alpha: ff is 255 and 80 is 128.
    EXPECT_EQ(a->bodyColor, (engine::Color32{255, 0, 0, 128}));
    EXPECT_EQ(a->bodyColorString, "_BaseColor");
    EXPECT_EQ(a->linesColorString, "");  // the lines keep the colour they were authored with
    // Equal addresses show that the skin holds the shared material of that name and not a copy.
    // The file names no linesMaterial, so that one stays null.
    EXPECT_EQ(a->bodyMaterial, engine::Material::Shared("Body"));
    EXPECT_EQ(a->linesMaterial, nullptr);
}

TEST_F(RunLoaders, CheckRunContentReportsUncoveredTiersAndDuplicates) {
    // Plain has difficulty 1. Tier 0 spans 0 to 0 and finds no chunk, while tier 1 spans 1 to 1
    // and is covered, so only tier 0 may be reported.
    Write("run/settings/GameSettings.json", R"({"allChunks": ["Plain", "Plain"], "gameArea": [5, 4],
        "tierDefinitions": [{"size": 100, "minDifficulty": 0, "maxDifficulty": 0},
                             {"size": 100, "minDifficulty": 1, "maxDifficulty": 1}]})");
    // Takes the name of the chunk from SetUp on purpose: template names must be unique across
    // folders, not just within one.
    Write("run/world/Plain.json", R"({"components": [{"kind": "worldChunk", "size": 10}]})");
    // One call has to return all the problems below together, so the check must carry on after the
    // first it finds.
    const std::vector<std::string> problems = CheckRunContent();
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("tier 0 (0 -> 0) has no chunk")));
    EXPECT_THAT(problems, ::testing::Not(::testing::Contains(HasSubstr("tier 1"))));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("allChunks lists Plain twice")));
    EXPECT_THAT(problems,
                ::testing::Contains(HasSubstr("template name 'Plain' is used in run/chunks and run/world")));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("no jetStartChunk")));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("no drone DroneTessmark")));
}

// --- builder ----------------------------------------------------------------------------------------------

TEST_F(RunLoaders, APieceIsCopiedWithTheReferencingObjectsOverrides) {
    Write("run/chunks/C.json", R"({"components": [{"kind": "gameplayChunk", "size": 10}], "children": [
        {"name": "Left", "piece": "Block", "position": [-1, 0, 4], "rotation": [0, 90, 0], "scale": 2,
         "children": [{"name": "Extra"}]},
        {"name": "Hidden", "piece": "Block", "active": false}]})");
    GameObject* chunk = Assets::Load<GameplayChunkTemplate>("C")->Instantiate();
    EXPECT_EQ(chunk->name(), "C");
    GameObject* left = FindLinkedObject(*chunk, "Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform()->localPosition(), engine::Vector3(-1, 0, 4));
    EXPECT_EQ(left->transform()->localScale(), engine::Vector3(2));
    // A turn of 90 degrees about y swings forward from +z to +x, so x becomes 1. The tolerance
    // absorbs the rounding of the rotation.
    EXPECT_NEAR(left->transform()->forward().x, 1.0f, 1e-5f);
    ASSERT_EQ(left->transform()->childCount(), 2);  // the piece's child, then its own
    EXPECT_EQ(left->transform()->GetChild(0)->gameObject()->name(), "Art");
    EXPECT_EQ(left->transform()->GetChild(1)->gameObject()->name(), "Extra");
    // The piece's root components land on the referencing object itself, not on a child below it.
    // That is why Left has the Trigger and, from its collider description, a box collider set as a
    // trigger.
    ASSERT_NE(left->GetComponent<Trigger>(), nullptr);
    EXPECT_EQ(left->GetComponent<Trigger>()->type, TriggerType::Obstacle);
    EXPECT_TRUE(left->GetComponent<engine::BoxCollider>()->isTrigger());
    // The lookup finds inactive objects too, so a link to a hidden object still resolves.
    EXPECT_FALSE(FindLinkedObject(*chunk, "Hidden")->activeSelf());
    EXPECT_EQ(chunk->GetComponent<GameplayChunk>()->size, 10.0f);
}

TEST_F(RunLoaders, BuildErrorsNameTheFileAndTheFieldAndLeaveNothingBehind) {
    Write("run/chunks/Kind.json", R"({"components": [{"kind": "gameplayChunk", "size": 10}],
        "children": [{"name": "A", "components": [{"kind": "teleporter"}]}]})");
    // From A, ".." is the chunk's root, which has no child called Nope.
    Write("run/chunks/Link.json", R"({"components": [{"kind": "gameplayChunk", "size": 10}],
        "children": [{"name": "A", "components": [{"kind": "pooledEffect", "particle": "../Nope"}]}]})");
    Write("run/chunks/Loop.json", R"({"components": [{"kind": "gameplayChunk", "size": 10}],
        "children": [{"name": "A", "piece": "Self"}]})");
    // Self contains itself, so building it would never end without a limit on nesting. The error
    // is expected to name Self.json, where the reference is written, and not Loop.json, which
    // started the build.
    Write("run/pieces/Self.json", R"({"children": [{"name": "Again", "piece": "Self"}]})");
    Write("run/chunks/Type.json", R"({"components": [{"kind": "gameplayChunk", "size": 10}],
        "children": [{"name": "A", "components": [{"kind": "trigger", "type": "Coin"}]}]})");
    // Counted before any build. The same count at the end shows that each failed build destroyed
    // the objects it had already made.
    const size_t before = engine::ObjectRegistry::Instance().ObjectCount();
    struct Case {
        const char* name;
        const char* file;  // where the bad field is written
        const char* field;
        const char* what;
    };
    for (const Case& c :
         {Case{"Kind", "Kind", "children[0].components[0].kind", "unknown component kind 'teleporter'"},
          Case{"Link", "Link", "children[0].components[0].particle", "no object at '../Nope'"},
          Case{"Loop", "Self", "children[0].piece", "nest too deep"},
          Case{"Type", "Type", "children[0].components[0].type", "unknown trigger type 'Coin'"}}) {
        const std::string message =
            ErrorOf([&] { Assets::Load<GameplayChunkTemplate>(c.name)->Instantiate(); });
        EXPECT_THAT(message, HasSubstr(c.file + std::string(".json"))) << c.name;
        // No closing quote here, so a field path that continues past the expected one matches as
        // well.
        EXPECT_THAT(message, HasSubstr(std::string("field '") + c.field)) << c.name << ": " << message;
        EXPECT_THAT(message, HasSubstr(c.what)) << c.name << ": " << message;
    }
    EXPECT_EQ(engine::ObjectRegistry::Instance().ObjectCount(), before);
}

TEST_F(RunLoaders, RegisteredKindsRunAfterEveryBuiltInComponentAndCanLinkToThem) {
    // The probe sits on the root and its target is a child whose collider comes from the piece
    // Block. It can be found only if the built-in components of the whole tree exist before
    // registered kinds run.
    Write("run/chunks/R.json", R"({"components": [{"kind": "gameplayChunk", "size": 10},
        {"kind": "probe", "target": "Later"}], "children": [{"name": "Later", "piece": "Block"}]})");
    engine::Collider* seen = nullptr;
    ChunkComponentRegistry::Register("probe", [&](GameObject& object, const engine::JsonView& c) {
        seen = &LinkedComponent<engine::Collider>(object, c.Member("target"));
    });
    GameObject* chunk = Assets::Load<GameplayChunkTemplate>("R")->Instantiate();
    // The registered function refers to the local variable seen and the registry outlives this
    // test, so the kind has to be removed before the test returns.
    ChunkComponentRegistry::Unregister("probe");
    EXPECT_EQ(seen, FindLinkedObject(*chunk, "Later")->GetComponent<engine::Collider>());
    EXPECT_FALSE(ChunkComponentRegistry::Has("probe"));
}

TEST_F(RunLoaders, PrefabsAreRegisteredUnderTemplateNamesAndNamesMustBeUnique) {
    RegisterRunPrefabs();
    GameObject* plain = engine::Prefabs::Instantiate("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetComponent<GameplayChunk>(), nullptr);
    EXPECT_NE(engine::Prefabs::Instantiate("Block")->GetComponent<Trigger>(), nullptr);
    // Clashes with the piece Block from SetUp. Prefabs are registered under the bare name, so the
    // folder does not tell them apart.
    Write("run/world/Block.json", R"({"components": [{"kind": "worldChunk", "size": 10}]})");
    EXPECT_THAT(ErrorOf([] { RegisterRunPrefabs(); }), HasSubstr("Two run templates are named Block"));
}

TEST_F(RunLoaders, LinksWalkUpAndDownTheTree) {
    Write("run/pieces/Tree.json",
          R"({"children": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C"}]})");
    GameObject* root = Assets::Load<PieceTemplate>("Tree")->Instantiate();
    GameObject* b = FindLinkedObject(*root, "A/B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FindLinkedObject(*b, ""), b);
    // The tree is root with children A and C, and B below A. From B, ".." is A and "../.." is the
    // root, so "../../C" reaches C; one more ".." leaves the tree and yields null.
    EXPECT_EQ(FindLinkedObject(*b, "../../C"), FindLinkedObject(*root, "C"));
    EXPECT_EQ(FindLinkedObject(*b, ".."), FindLinkedObject(*root, "A"));
    EXPECT_EQ(FindLinkedObject(*b, "../../../C"), nullptr);  // above the root
    EXPECT_EQ(FindLinkedObject(*root, "A/X"), nullptr);
}

TEST_F(RunLoaders, MeshesShareOneMaterialPerColour) {
    Write("run/pieces/Two.json", R"({"children": [
        {"name": "A", "components": [{"kind": "mesh", "primitive": "cube", "color": "#ff0000"}]},
        {"name": "B", "components": [{"kind": "mesh", "primitive": "sphere", "color": [1, 0, 0]}]}]})");
    GameObject* root = Assets::Load<PieceTemplate>("Two")->Instantiate();
    auto* a = FindLinkedObject(*root, "A")->GetComponent<engine::MeshRenderer>();
    auto* b = FindLinkedObject(*root, "B")->GetComponent<engine::MeshRenderer>();
    // The two colours are written differently but mean the same: "#ff0000" and the list [1, 0, 0]
    // both become (1, 0, 0, 1), with alpha filled in. Lists for mesh colours run from 0 to 1,
    // whereas a skin's bodyColor list runs to 255.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial()->color(), engine::Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
