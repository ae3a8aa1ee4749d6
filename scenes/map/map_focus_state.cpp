/*
 * Opens the map by aiming the camera at one chosen node, showing the settled nodes at once and
 * then revealing the opening ones in turn. FocusTarget picks the node from the level last played
 * and the node states. The Enumerator coroutine does the rest over several frames, drawing on the
 * context's pool and keeping the nodes still to reveal in reveal_. After the last reveal has had
 * its pause, control passes to MapLevelSelectState.
 */
#include <vector>

#include "framework/camera_rig/observer.h"
#include "framework/time/time_provider.h"
#include "scenes/map/map_states.h"
#include "scenes/map/stage.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_machine.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Map {

// Tries the last played level, the last Unlocked node, the last Completed one, the first Unlocking
// one, then the first node; an empty list gives null. With Completed, Unlocked, Unlocked,
// Unlocking and no last level, the third node wins.
LevelNode* FocusTarget(const std::vector<LevelNode*>& nodes, const LevelDefinition* lastPlayed) {
    auto last = [&nodes](LevelState state) -> LevelNode* {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if ((*it)->State() == state) return *it;
        return nullptr;
    };
    if (lastPlayed != nullptr)
        for (LevelNode* node : nodes)
            if (node->level == lastPlayed) return node;
    if (LevelNode* node = last(LevelState::Unlocked)) return node;
    if (LevelNode* node = last(LevelState::Completed)) return node;
    for (LevelNode* node : nodes)
        if (node->State() == LevelState::Unlocking) return node;
    // A map with nothing playable, won or opening yet still starts somewhere: at its beginning.
    return nodes.empty() ? nullptr : nodes.front();
}

engine::Routine MapFocusState::Enumerator() {
    ViewMap3D* map3D = View::Get<ViewMap3D>();
    ProceduralPools::ProceduralPool* pool = context->pool.get();
    if (map3D == nullptr || pool == nullptr) co_return;
    map3D->Show();

    const Core::StateHelper::Controller* helper = Core::CoreMachine::StateHelper();
    const LevelDefinition* lastPlayed = helper != nullptr ? helper->levelToPlay : nullptr;
    if (LevelNode* target = FocusTarget(map3D->levelNodes, lastPlayed)) {
        map3D->ClampPoiPosition(target->transform()->position());
        // Snap spares the opening view the glide that the reveals below use on purpose.
        if (auto* observer = dynamic_cast<Marrowby::Observers::Observer*>(map3D->observer.Get()))
            observer->Snap();
    }

    // The list is a member, so it may still hold nodes from an earlier run.
    reveal_.clear();
    for (AbstractMapNode* node : map3D->mapNodes) {
        // A node without a stage counts as open. An Unlocking node whose stage is still locked is
        // shown at once, without a reveal.
        const bool stageOpen = node->stage == nullptr || node->stage->isUnlocked;
        if (node->State() == LevelState::Unlocking && stageOpen)
            reveal_.push_back(node);
        else
            node->Show(*pool);
    }

    // What a frame overshoots is carried into the next node's spacing, so reveals keep their rhythm at
    // any frame rate.
    float wait = 0.0f;
    for (AbstractMapNode* node : reveal_) {
        wait += RevealSpacing;
        // No snap: the rig glides there.
        map3D->ClampPoiPosition(node->transform()->position());
        node->Show(*pool);
        while (true) {
            wait -= TimeProvider::deltaTime;
            if (wait <= 0.0f) break;
            co_yield nullptr;
        }
    }
    machine->ActivateBehaviour<MapLevelSelectState>();
    co_return;
}

}  // namespace Quorvin::Orvex::Map
