// The map's states on a small hand-built map: the reveal rhythm on the application clock, the tap guard
// against drags and early taps, and the stage gate's purchase.
//
// Sections: fixture | reveal | taps | stage gate
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/time/time_provider.h"
#include "scenes/map/map_scene.h"
#include "scenes/map/map_states.h"
#include "scenes/map/map_views.h"
#include "scenes/map/node_entities.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Map {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Prefs;
using engine::Vector2;

// An empty component, there only so that the map view's observer field has an object to point at.
struct Rig : engine::Behaviour {};

// ---- fixture ----

// A camera at the origin looking along +z at nodes placed on the z axis, one stage, and a bare machine
// of the map's context (no start sequence: each test enters the state it looks at).
class MapStatesTest : public ::testing::Test {
protected:
    MapStatesTest() {
        Prefs::ResetForTests();
        // Fixes the screen so that tap positions are predictable: its middle is (500, 250), the
        // point the tap tests press.
        engine::Screen::SetResolution(1000, 500);
        Core::CoreContext::ResetStatics();
        // The scale is static and would otherwise keep whatever an earlier test in the process
        // left in it.
        TimeProvider::timeScale = 1.0f;
        engine::Prefabs::Register("TestLevelEntity", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("TestLevelEntity", parent);
            go->AddComponent<LevelNodeEntity>();
            return go;
        });
        engine::Prefabs::Register("TestChestEntity", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("TestChestEntity", parent);
            go->AddComponent<ChestNodeEntity>();
            return go;
        });
        GameObject::Create("Clock")->AddComponent<TimeProvider>();
    }
    // Screen size, prefabs, core context and prefs are global, so they are put back here to keep
    // one test from leaking into the next. The body runs before the members go, so the world still
    // exists at this point.
    ~MapStatesTest() override {
        engine::Screen::Reset();
        engine::Prefabs::Clear();
        Core::CoreContext::ResetStatics();
        Prefs::ResetForTests();
    }

    // One node to build. The name serves as object name and as level or chest id, and for a chest
    // also as the pref key of its state, so names must differ within a map.
    struct NodeSpec {
        std::string name;
        LevelState state;
        float z;
        bool chest = false;
    };

    // Builds the map (its view wakes once the tree is complete) and the machine.
    void Build(const std::vector<NodeSpec>& specs) {
        // Holds back waking until Build() returns, so the view's fields, the stage and the nodes
        // are all in place by then. Without it the view would wake on AddComponent, before any
        // node exists.
        engine::DeferAwakeScope scope;
        GameObject* root = GameObject::Create("Map3D");
        map3D = root->AddComponent<ViewMap3D>();
        root->AddComponent<StageLayouter>();
        // The mask has one bit per layer: 1 << 9 is 512. The nodes below are put on the same
        // layer, otherwise no tap could hit them.
        map3D->clickLayers.value = 1 << MapClickLayer;
        map3D->dragStrength = {10, 20};
        map3D->poiAreaSize = 100;
        map3D->poiAreaDistance = 100;
        map3D->camera = GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
        map3D->observer = GameObject::Create("Rig")->AddComponent<Rig>();
        poi = GameObject::Create("Poi")->transform();
        map3D->pointOfInterest = poi;
        stage = GameObject::Create("Stage", root->transform())->AddComponent<Stage>();
        // Open from the start, because nodes of a closed stage take no turn in the reveal
        // sequence.
        stage->isUnlocked = true;
        for (const NodeSpec& spec : specs) {
            GameObject* go = GameObject::Create(spec.name, root->transform());
            go->transform()->SetPosition({0, 0, spec.z});
            go->SetLayer(MapClickLayer);
            go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
            AbstractMapNode* node;
            if (spec.chest) {
                auto* chest = go->AddComponent<ChestNode>();
                chest->id = spec.name;
                // A chest's state is seeded through the prefs under its id, while a level carries
                // its state in its definition.
                Prefs::SetInt(spec.name, static_cast<int>(spec.state));
                node = chest;
            } else {
                // The node keeps a raw pointer to the definition. Holding definitions by
                // unique_ptr keeps their addresses stable when the vector grows, and the vector
                // must go on owning them while nodes use them.
                auto& level = levels.emplace_back(std::make_unique<LevelDefinition>());
                level->id = spec.name;
                level->data.state = spec.state;
                auto* levelNode = go->AddComponent<LevelNode>();
                levelNode->level = level.get();
                node = levelNode;
            }
            node->stage = stage;
            nodes.push_back(node);
        }
        machine = GameObject::Create("Map")->AddComponent<MapBehaviourMachine>();
        machine->context.levelNodeEntity = "TestLevelEntity";
        machine->context.chestNodeEntity = "TestChestEntity";
        machine->context.pool = std::make_unique<ProceduralPools::ProceduralPool>(false);
        machine->context.pool->AddItemType<LevelNodeEntity>(LevelNode::PoolId, 0, [] {
            return engine::Prefabs::Instantiate("TestLevelEntity")->GetComponent<LevelNodeEntity>();
        });
        machine->context.pool->AddItemType<ChestNodeEntity>(ChestNode::PoolId, 0, [] {
            return engine::Prefabs::Instantiate("TestChestEntity")->GetComponent<ChestNodeEntity>();
        });
    }

    // A node counts as shown once it has a visual attached. The static_cast is valid because
    // Build() creates just two kinds of node, so whatever is not a level is a chest.
    bool Shown(const AbstractMapNode* node) const {
        if (auto* level = dynamic_cast<const LevelNode*>(node)) return level->entity != nullptr;
        return static_cast<const ChestNode*>(node)->entity != nullptr;
    }

    engine::testing::World world;
    ViewMap3D* map3D = nullptr;
    engine::Transform* poi = nullptr;
    Stage* stage = nullptr;
    MapBehaviourMachine* machine = nullptr;
    std::vector<std::unique_ptr<LevelDefinition>> levels;
    std::vector<AbstractMapNode*> nodes;
};

// ---- reveal ----

TEST_F(MapStatesTest, RevealsUnlockingNodesOneAfterAnotherOnTheApplicationClock) {
    // One completed node, which has no reveal to wait for, and three unlocking ones, which must
    // appear in turn.
    Build({{"done", LevelState::Completed, 2},
           {"a", LevelState::Unlocking, 4},
           {"b", LevelState::Unlocking, 6},
           {"c", LevelState::Unlocking, 8}});
    machine->ActivateBehaviour<MapFocusState>();

    // 0.25 s frames make 1.75 s exactly seven frames: no float drift at the boundaries.
    std::vector<int> shownAt(nodes.size(), -1);
    // Stays -1 if the map never becomes selectable. The loop stops on that event or after 24
    // frames, so a stuck sequence fails the expectations instead of hanging.
    int selectableAt = -1;
    for (int frame = 0; frame < 24 && selectableAt < 0; ++frame) {
        world.Step(1, 0.25f);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (shownAt[i] < 0 && Shown(nodes[i])) shownAt[i] = frame;
        if (machine->IsInForeground<MapLevelSelectState>()) selectableAt = frame;
    }
    // Indices are six apart although a wait is seven frames, because both ends count: 0 to 6 is
    // seven frames of 0.25 s, or 1.75 s, and so are 6 to 12 and 12 to 18. The last reveal is
    // followed by a full wait too, hence selectable at 18.
    EXPECT_EQ(shownAt, (std::vector<int>{0, 0, 6, 12}));
    EXPECT_EQ(selectableAt, 18);
}

TEST_F(MapStatesTest, AnUnlockingNodeOfAClosedStageShowsAtOnce) {
    Build({{"a", LevelState::Unlocking, 4}, {"b", LevelState::Unlocking, 6}});
    auto* closed = GameObject::Create("Closed")->AddComponent<Stage>();
    // Moved after Build() but before the focus state starts, so the sequence already sees the node
    // in a closed stage.
    nodes[0]->stage = closed;
    machine->ActivateBehaviour<MapFocusState>();
    world.Step(1, 0.25f);
    EXPECT_TRUE(Shown(nodes[0]));
    EXPECT_TRUE(Shown(nodes[1]));
    // One frame has run, so six more make the seven of a single wait. Had the closed stage's node
    // taken a turn, a second wait would have pushed the map to frame index 12.
    world.Step(6, 0.25f);
    EXPECT_TRUE(machine->IsInForeground<MapLevelSelectState>()) << "only one reveal to wait for";
}

// Locks the preferred candidates step by step so that the next rule decides. Last played "a" wins
// although "c" is unlocked; without it "c" wins; with "c" locked the last completed, "b", not "a";
// with those locked too the first unlocking, "d", not "e".
TEST_F(MapStatesTest, FocusPrefersTheLastPlayedThenUnlockedCompletedUnlocking) {
    Build({{"a", LevelState::Completed, 2},
           {"b", LevelState::Completed, 4},
           {"c", LevelState::Unlocked, 6},
           {"d", LevelState::Unlocking, 8},
           {"e", LevelState::Unlocking, 10}});
    auto& ln = map3D->levelNodes;
    EXPECT_EQ(FocusTarget(ln, levels[0].get()), ln[0]);
    EXPECT_EQ(FocusTarget(ln, nullptr), ln[2]);
    levels[2]->data.state = LevelState::Locked;
    EXPECT_EQ(FocusTarget(ln, nullptr), ln[1]);
    levels[0]->data.state = levels[1]->data.state = LevelState::Locked;
    EXPECT_EQ(FocusTarget(ln, nullptr), ln[3]);
}

// ---- taps ----

class MapTapTest : public MapStatesTest {
protected:
    MapTapTest() {
        // The chest sits on the camera's axis, so a press at the screen centre hits it.
        Build({{"chest", LevelState::Unlocked, 10, true}});
        machine->ActivateBehaviour<MapLevelSelectState>();
    }

    // Feeds one event for finger 0 and runs one 0.02 s frame, so every finger event gets a frame
    // of its own.
    void Frame(void (*feed)(int, glm::vec2), Vector2 at) {
        feed(0, at);
        world.Step(1, 0.02f);
    }
    bool Opened() const { return machine->IsInForeground<MapChestState>(); }

    const Vector2 centre{500, 250};
};

TEST_F(MapTapTest, ATapOpensTheNodeOnlyAfterTheFirstMomentAndNotAfterADrag) {
    struct Case {
        const char* name;
        float waitFirst;  // seconds on the map before the finger goes down
        float dragPixels;
        bool opens;
    };
    // The early tap takes three frames, 0.06 s in all, and so stays inside the 0.1 s guard. A wait
    // of 0.2 s is well past it.
    const Case cases[] = {
        {"a plain tap", 0.2f, 0, true},
        {"a tap in the first 0.1 s", 0.0f, 0, false},
        {"a drag within the threshold", 0.2f, 5, true},
        {"a drag past the threshold", 0.2f, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the chest screen if the case before opened it, and starts the tap delay afresh.
        machine->ActivateBehaviour<MapLevelSelectState>();
        if (c.waitFirst > 0) world.StepSeconds(c.waitFirst, 0.02f);
        Frame(Input::FeedFingerDown, centre);
        if (c.dragPixels > 0) {
            Frame(Input::FeedFingerMove, centre + Vector2(c.dragPixels, 0));
            // Back over the node, so only the drag itself can stop the tap.
            Frame(Input::FeedFingerMove, centre);
        }
        Frame(Input::FeedFingerUp, centre);
        world.Step(1, 0.02f);
        EXPECT_EQ(Opened(), c.opens);
    }
}

// ---- stage gate ----

TEST_F(MapStatesTest, BuyingAStageNeedsTheGlimcoinsAndDebitsOnlyThen) {
    struct Case {
        int32_t wallet;
        bool bought;
    };
    // Above, just below and exactly at the price of 20: the wallets end at 5, 19 and 0.
    for (Case c : {Case{25, true}, Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.wallet);
        // A purchase is stored in the prefs, so without the reset the gate of a later case would
        // start out open.
        Prefs::ResetForTests();
        // The earlier cases' nodes stay in the scene until it goes: their levels must outlive them.
        nodes.clear();
        Build({{"first", LevelState::Unlocked, 4}});
        auto* gate = GameObject::Create("Gate")->AddComponent<Stage>();
        gate->blocker = gate->gameObject()->AddComponent<engine::Animator>();
        gate->previousStage = stage;
        gate->unlockCost = 20;
        // The node was built into the first stage; listing it here makes it the gate's first
        // level, the one a purchase locks again.
        gate->nodesMain = {nodes[0]};
        int raised = 0;
        gate->stageUnlockedEvent.Add([&raised](Stage*) { ++raised; });
        stage->Initialize(0, 0);
        gate->Initialize(0, 1);
        ASSERT_FALSE(gate->isUnlocked);
        EXPECT_EQ(Prefs::GetInt("stage_1_unlocked", -1), 0) << "the key exists from the first visit";

        Core::CoreContext::walletCoins = c.wallet;
        machine->ActivateBehaviour<MapBlockerState>();
        // OnUnlock() acts on the stage given here, so the gate has to be set before it is called.
        machine->GetBehaviourInstance<MapBlockerState>()->Initialize(gate);
        machine->GetBehaviourInstance<MapBlockerState>()->OnUnlock();

        EXPECT_EQ(gate->isUnlocked, c.bought);
        EXPECT_EQ(Core::CoreContext::walletCoins, c.bought ? c.wallet - 20 : c.wallet);
        // The default of -1 tells "never written" from a stored 0, which is what the 20-coin
        // wallet leaves. A refused purchase must not write the key at all.
        EXPECT_EQ(Prefs::GetInt("walletCoins", -1), c.bought ? c.wallet - 20 : -1);
        EXPECT_EQ(Prefs::GetInt("stage_1_unlocked", -1), c.bought ? 1 : 0);
        EXPECT_EQ(raised, c.bought ? 1 : 0);
        // The stage's first level plays its reveal again, whatever it was stored as.
        EXPECT_EQ(nodes[0]->State(), c.bought ? LevelState::Locked : LevelState::Unlocked);
        EXPECT_EQ(machine->IsInForeground<MapLevelSelectState>(), c.bought);
        EXPECT_EQ(gate->blocker->lastPlayed(), c.bought ? "Unlock" : "Hidden");
    }
}

TEST_F(MapStatesTest, AGateIsTappableOnlyOnceTheStageBeforeItIsOpen) {
    Build({});
    auto* second = GameObject::Create("Second")->AddComponent<Stage>();
    auto* third = GameObject::Create("Third")->AddComponent<Stage>();
    for (Stage* s : {second, third}) {
        s->blocker = s->gameObject()->AddComponent<engine::Animator>();
        s->blockerButton = s->gameObject()->AddComponent<StageBlocker>();
        // Set to false so that the true expected below can only come from Initialize().
        s->blockerButton->interactable = false;
        s->starsNeeded = GameObject::Create("Needed")->AddComponent<engine::Text>();
        s->starsNeededToUnlock = 11;
    }
    second->previousStage = stage;
    third->previousStage = second;
    // The key carries the stage's index, so this marks just the third stage as bought.
    Prefs::SetInt("stage_2_unlocked", 1);
    stage->Initialize(7, 0);
    // With 7 given here against the 11 needed, HasEnoughStars() is false.
    second->Initialize(7, 1);
    third->Initialize(7, 2);
    EXPECT_TRUE(stage->isUnlocked);
    EXPECT_FALSE(second->isUnlocked);
    // Tappable despite the missing stars: what counts is that the stage before it is open.
    EXPECT_TRUE(second->blockerButton->interactable);
    EXPECT_EQ(second->starsNeeded->text(), "11");
    EXPECT_FALSE(second->HasEnoughStars());
    // A stored purchase opens the stage even though the one before it is still closed.
    EXPECT_TRUE(third->isUnlocked) << "bought earlier";
    EXPECT_EQ(second->blocker->TriggerCount("Reveal"), 1);
}

}  // namespace
}  // namespace Quorvin::Orvex::Map
