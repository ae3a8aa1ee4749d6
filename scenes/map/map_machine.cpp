// Sections: start | refresh | pool factories | node pass
#include "scenes/map/map_machine.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "framework/sound/sounds.h"
#include "scenes/map/map_states.h"
#include "scenes/map/map_views.h"
#include "scenes/map/node_entities.h"
#include "scenes/map/stage.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"

namespace Quorvin::Orvex::Map {

using Core::CoreMachine;

// ---- start ----

void MapMachine::Start() {
    // Opened on its own, without the core: start the game from its boot scene instead.
    if (!CoreMachine::Initiated()) {
        // The return leaves context.pool empty and no node touched, so nothing is read or saved
        // without the core; Refresh tests the pool for this case.
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    if (Game::RewardController* reward = CoreMachine::Reward())
        Core::CoreContext::tickets = reward->DefinedTokens();

    // The factories below capture this. The pool belongs to this machine's own context, so they do
    // not outlive the machine.
    context.pool = std::make_unique<ProceduralPools::ProceduralPool>(engine::Application::isEditor());
    context.pool->AddItemType<LevelNodeEntity>(LevelNode::PoolId, 10,
                                               [this] { return CreateLevelNodeEntity(); });
    context.pool->AddItemType<ChestNodeEntity>(ChestNode::PoolId, 5,
                                               [this] { return CreateChestNodeEntity(); });

    // Must come before the node pass: LevelNode::State reads the state held in memory, and
    // AdvanceNodes saves what it changes. On unloaded levels it would decide from default states
    // and write them over the stored progress.
    for (LevelDefinition* level : context.levels)
        if (level != nullptr) level->Load();

    ViewMap3D* map3D = View::Get<ViewMap3D>();
    if (map3D == nullptr) return;
    stars = SumStars(map3D->levelNodes);

    if (StageLayouter* layouter = map3D->stageLayouter) {
        // The stages' events are subscribed to after Initialize, so nothing raised inside it can
        // start a Refresh before the first node pass below.
        layouter->Initialize(stars);
        for (Stage* stage : layouter->stages)
            stage->stageUnlockedEvent.Add([this](Stage* sender) { Stage_stageUnlockedEvent(sender); });
    }
    if (ViewMapHeader* header = View::Get<ViewMapHeader>()) {
        if (header->stars != nullptr) header->stars->SetText(std::to_string(stars));
        if (header->starsMax != nullptr)
            header->starsMax->SetText(std::to_string(map3D->levelNodes.size() * 3));
    }
    AdvanceNodes(map3D->mapNodes);
    for (Path* path : map3D->paths) path->Refresh();

    ActivateBehaviour<MapFocusState>();
    Sounds::Play("MapLoad");
}

// ---- refresh ----

void MapMachine::Refresh() {
    ViewMap3D* map3D = View::Get<ViewMap3D>();
    if (map3D == nullptr || !context.pool) return;
    AdvanceNodes(map3D->mapNodes);
    for (Path* path : map3D->paths) path->Refresh();
    // Runs after the pass so that visuals and tappability follow the new states. Show is repeated
    // on each Refresh, which is cheap in pool items because a node keeps the entity it has.
    for (AbstractMapNode* node : map3D->mapNodes) {
        node->Show(*context.pool);
        node->interactable = IsNodeInteractable(*node);
    }
}

void MapMachine::Stage_stageUnlockedEvent(Stage*) {
    Refresh();
}

// ---- pool factories ----

namespace {
template <class TEntity>
TEntity* MakeEntity(const std::string& prefab, engine::Transform* parent) {
    engine::GameObject* copy = engine::Prefabs::Instantiate(prefab, parent);
    if (copy == nullptr) return nullptr;
    copy->SetName(prefab);
    // The copy is handed over inactive, so a visual made in advance is not seen before something
    // activates it.
    copy->SetActive(false);
    return copy->GetComponent<TEntity>();
}
}  // namespace

LevelNodeEntity* MapMachine::CreateLevelNodeEntity() {
    return MakeEntity<LevelNodeEntity>(context.levelNodeEntity, transform());
}

ChestNodeEntity* MapMachine::CreateChestNodeEntity() {
    return MakeEntity<ChestNodeEntity>(context.chestNodeEntity, transform());
}

// ---- node pass ----

void AdvanceNodes(const std::vector<AbstractMapNode*>& nodes) {
    // The order of the list does not matter: a node opens only on a Completed prerequisite, and
    // this pass never sets Completed, so no change can cascade to another node.
    for (AbstractMapNode* node : nodes) {
        // Tested before the Locked case on purpose. A node going from Locked to Unlocking further
        // down has already passed this test, so it becomes Unlocked in the next pass at the
        // earliest.
        if (node->State() == LevelState::Unlocking) {
            node->SetState(LevelState::Unlocked);
            node->Save();
        }
        if (node->State() != LevelState::Locked) continue;
        bool opens = node->unlocks.empty();
        for (const AbstractMapNode* prerequisite : node->unlocks)
            if (prerequisite->State() == LevelState::Completed) opens = true;
        if (opens) {
            node->SetState(LevelState::Unlocking);
            // For a level this is the call that stores the state, since its SetState works in
            // memory only.
            node->Save();
        }
    }
}

bool IsNodeInteractable(const AbstractMapNode& node) {
    // Unlocking counts as open here, as do Unlocked and Completed.
    return node.State() != LevelState::Locked && (node.stage == nullptr || node.stage->isUnlocked);
}

int32_t SavedStars(const LevelDefinition* level) {
    // A null level gives 0, so SumStars accepts nodes whose level was not found.
    if (level == nullptr || !CoreMachine::Initiated()) return 0;
    Game::RewardController* reward = CoreMachine::Reward();
    return reward != nullptr ? reward->ExtractStars(*level) : 0;
}

int32_t SumStars(const std::vector<LevelNode*>& nodes) {
    int32_t sum = 0;
    for (const LevelNode* node : nodes) sum += SavedStars(node->level);
    return sum;
}

}  // namespace Quorvin::Orvex::Map
