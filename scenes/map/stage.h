// Stages of the map: groups of nodes, each after the first closed by a gate until the player has
// gathered enough stars and pays its Glimcoin price. StageLayouter numbers and opens them in order;
// Path draws the line through a run of nodes, split where the locked part begins.
//
// Sections: StageBlocker | Stage | StageLayouter | Path
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "framework/views/button3d.h"

namespace Quorvin::Orvex::Map {

class AbstractMapNode;

// ---- StageBlocker ----

// The tappable gate of a closed stage.
class StageBlocker final : public Button3D {};

// ---- Stage ----

class Stage final : public engine::Behaviour {
public:
    static constexpr std::string_view UnlockedKeyFormat = "stage_{0}_unlocked";
    static constexpr std::string_view WalletCoinsKey = "walletCoins";

    bool isUnlocked = false;
    // Every main-line level is completed.
    bool isCompleted = false;
    int32_t unlockCost = 20;
    int32_t collectedStars = 0;
    int32_t starsNeededToUnlock = 0;
    int32_t levelCountMain = 0;
    int32_t levelCountMainUpToThis = 0;
    Stage* previousStage = nullptr;
    Stage* nextStage = nullptr;
    // A stage without a blocker is never closed.
    engine::Animator* blocker = nullptr;
    StageBlocker* blockerButton = nullptr;
    // Gate labels, each optional.
    engine::Text* starsOwned = nullptr;
    engine::Text* starsNeeded = nullptr;
    engine::Text* coinsNeeded = nullptr;
    engine::GameObject* unlockText = nullptr;
    // Every entry is a level node.
    std::vector<AbstractMapNode*> nodesMain;
    std::vector<AbstractMapNode*> nodesBranches;
    // Raised after the stage was bought.
    engine::Event<Stage*> stageUnlockedEvent;

    int32_t StageID() const { return stageID_; }

    void Initialize(int32_t collectedStars, int32_t stageID);
    bool HasEnoughStars() const { return collectedStars >= starsNeededToUnlock; }
    // The purchase. The caller has made sure the Glimcoins held cover the price.
    void OnClickedUnlockStage(int32_t stageID);
    AbstractMapNode* LastMapNode() const { return nodesMain.empty() ? nullptr : nodesMain.back(); }

private:
    int32_t stageID_ = 0;
};

// ---- StageLayouter ----

class StageLayouter final : public engine::Behaviour {
public:
    // In stage-number order.
    std::vector<Stage*> stages;

    void Initialize(int32_t totalStars);
};

// ---- Path ----

class Path final : public engine::Behaviour {
public:
    engine::LineRenderer* unlocked = nullptr;
    engine::LineRenderer* locked = nullptr;
    std::vector<AbstractMapNode*> path;

    // Redraws both lines from the nodes' present states.
    void Refresh();

private:
    std::vector<engine::Vector3> points_;  // reused by every refresh
};

}  // namespace Quorvin::Orvex::Map
