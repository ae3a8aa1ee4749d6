// The node pass: which nodes open, by how much per pass, and that every change is stored.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/stage.h"

namespace Quorvin::Orvex::Map {
namespace {

using engine::GameObject;
using engine::Prefs;

// Builds nodes on real LevelDefinition objects and a cleared preference store, so that the tests
// can check both the state in memory and what was written.
class NodePassTest : public ::testing::Test {
protected:
    // The store outlives a single test, so it is cleared on both sides: keys left by earlier tests
    // would make the HasKey checks below pass or fail wrongly.
    NodePassTest() { Prefs::ResetForTests(); }
    ~NodePassTest() override { Prefs::ResetForTests(); }

    // The id names both the game object and the stored record. The state is set in memory without
    // a Save, so a key under this id can only come from the code under test.
    LevelNode* Level(const std::string& id, LevelState state) {
        auto& level = levels.emplace_back(std::make_unique<LevelDefinition>());
        level->id = id;
        level->data.state = state;
        auto* node = GameObject::Create(id)->AddComponent<LevelNode>();
        node->level = level.get();
        return node;
    }

    engine::testing::World world;
    std::vector<std::unique_ptr<LevelDefinition>> levels;
};

TEST_F(NodePassTest, StateRules) {
    constexpr auto L = LevelState::Locked, U = LevelState::Unlocking, O = LevelState::Unlocked,
                   C = LevelState::Completed;
    // One row per rule. `saved` is true exactly in the rows where the state changes, which also
    // checks that an unchanged node is not written.
    struct Case {
        const char* name;
        LevelState state;
        std::vector<LevelState> prerequisites;
        LevelState expected;
        bool saved;
    };
    const Case cases[] = {
        {"locked without prerequisites", L, {}, U, true},
        {"locked, its one prerequisite completed", L, {C}, U, true},
        {"locked, its one prerequisite only unlocked", L, {O}, L, false},
        {"locked, one of two prerequisites completed", L, {L, C}, U, true},
        {"locked, prerequisites opening but not completed", L, {U, O}, L, false},
        {"unlocking moves on to unlocked", U, {}, O, true},
        {"unlocking with locked prerequisites still moves on", U, {L}, O, true},
        {"unlocked stays", O, {}, O, false},
        {"completed stays", C, {L}, C, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id for each row, since all rows share one store and a key saved by an earlier
        // row would satisfy HasKey.
        const std::string id = "node" + std::to_string(n++);
        LevelNode* node = Level(id, c.state);
        std::vector<AbstractMapNode*> pass;
        for (size_t i = 0; i < c.prerequisites.size(); ++i) {
            LevelNode* prerequisite = Level(id + "_pre" + std::to_string(i), c.prerequisites[i]);
            node->unlocks.push_back(prerequisite);
        }
        // Only the node under test enters the pass; its prerequisites stay outside and keep the
        // states the row gives them.
        pass.push_back(node);
        AdvanceNodes(pass);
        EXPECT_EQ(node->State(), c.expected);
        EXPECT_EQ(Prefs::HasKey(id), c.saved);
        if (c.saved) {
            // A new definition holds nothing but the id, so the state compared here has to come
            // from the store.
            Game::LevelDefinition stored;
            stored.id = id;
            stored.Load();
            EXPECT_EQ(stored.data.state, c.expected) << "the stored record holds the new state";
        }
    }
}

TEST_F(NodePassTest, OneStepPerPassSoTheNextLevelWaitsForACompletion) {
    LevelNode* first = Level("first", LevelState::Locked);
    LevelNode* second = Level("second", LevelState::Locked);
    second->unlocks = {first};
    const std::vector<AbstractMapNode*> nodes{first, second};

    // The first pass moves `first` from Locked to Unlocking and the second to Unlocked. Neither is
    // Completed, so `second` stays Locked through both.
    AdvanceNodes(nodes);
    EXPECT_EQ(first->State(), LevelState::Unlocking);
    EXPECT_EQ(second->State(), LevelState::Locked);
    AdvanceNodes(nodes);
    EXPECT_EQ(first->State(), LevelState::Unlocked);
    EXPECT_EQ(second->State(), LevelState::Locked);

    // Set by hand, because the pass itself never completes a node. No Save is needed, as State
    // reads the value in memory.
    first->SetState(LevelState::Completed);
    AdvanceNodes(nodes);
    EXPECT_EQ(second->State(), LevelState::Unlocking);
}

TEST_F(NodePassTest, ChestStateIsStoredUnderItsIdOnEveryChange) {
    LevelNode* level = Level("level", LevelState::Completed);
    ChestNode* chest = nullptr;
    {
        // ChestNode::Awake loads the state by id, so Awake is held back until the id is set;
        // otherwise the chest would read and write under an empty key.
        engine::DeferAwakeScope scope;
        chest = GameObject::Create("Chest")->AddComponent<ChestNode>();
        chest->id = "chest_a";
    }
    // A chest never written reads as locked, and the read is written back.
    EXPECT_EQ(chest->State(), LevelState::Locked);
    EXPECT_TRUE(Prefs::HasKey("chest_a"));
    chest->unlocks = {level};
    AdvanceNodes({chest});
    // The default of -1 tells a missing key from a stored Locked, which is 0.
    EXPECT_EQ(Prefs::GetInt("chest_a", -1), static_cast<int>(LevelState::Unlocking));
    chest->SetState(LevelState::Completed);
    EXPECT_EQ(Prefs::GetInt("chest_a", -1), static_cast<int>(LevelState::Completed));
}

TEST_F(NodePassTest, InteractableNeedsAnOpenNodeInAnOpenStage) {
    auto* stage = GameObject::Create("Stage")->AddComponent<Stage>();
    LevelNode* node = Level("n", LevelState::Unlocked);
    EXPECT_TRUE(IsNodeInteractable(*node)) << "no stage";
    node->stage = stage;
    // The node stays Unlocked here, so only the stage can make the result false; further down the
    // roles are swapped.
    stage->isUnlocked = false;
    EXPECT_FALSE(IsNodeInteractable(*node));
    stage->isUnlocked = true;
    EXPECT_TRUE(IsNodeInteractable(*node));
    node->SetState(LevelState::Locked);
    EXPECT_FALSE(IsNodeInteractable(*node));
}

}  // namespace
}  // namespace Quorvin::Orvex::Map
