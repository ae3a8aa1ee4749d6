// Sections: Stage | StageLayouter | Path
#include "scenes/map/stage.h"

#include <string>

#include <fmt/format.h>

#include "engine/storage/prefs.h"
#include "scenes/map/map_nodes.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Map {

namespace {
// Lets the gate labels be left unlinked, as each of them is optional.
void SetLabel(engine::Text* label, int32_t value) {
    if (label != nullptr) label->SetText(std::to_string(value));
}
}  // namespace

// ---- Stage ----

void Stage::Initialize(int32_t stars, int32_t stageID) {
    // Must run on the stages in order: the gate below reads previousStage->isUnlocked, which the
    // previous stage's own Initialize has to have set by then.
    collectedStars = stars;
    stageID_ = stageID;
    // Clears taps left from an earlier run, so listeners do not pile up; whoever handles the gate
    // has to add its listener after this call.
    if (blockerButton != nullptr) blockerButton->onClick.RemoveAllListeners();
    if (unlockText != nullptr) unlockText->SetActive(false);

    // Starts as true, so a stage with an empty main line counts as completed, and the first entry
    // that is not a completed level settles it as false.
    isCompleted = true;
    for (AbstractMapNode* node : nodesMain) {
        auto* levelNode = dynamic_cast<LevelNode*>(node);
        if (levelNode == nullptr || levelNode->State() != LevelState::Completed) {
            isCompleted = false;
            break;
        }
    }

    if (blocker == nullptr) {
        isUnlocked = true;
        return;
    }
    const std::string key = fmt::format(UnlockedKeyFormat, stageID);
    const int32_t bought = engine::Prefs::GetInt(key, 0);
    // Written back so the key exists from the first visit on.
    if (bought == 0) engine::Prefs::SetInt(key, 0);
    blocker->Play("Hidden");

    // A stage with no previous one is open even when its key holds 0, so the first stage needs no
    // purchase.
    if (bought == 0 && previousStage != nullptr) {
        isUnlocked = false;
        // Only the gate right after an open stage can be tapped. With stage 0 open and stages 1
        // and 2 unbought, stage 1 gets the button and the unlock text, while stage 2 shows just
        // its numbers. Stars are not checked here; HasEnoughStars answers that.
        if (blockerButton != nullptr && previousStage->isUnlocked) {
            blockerButton->interactable = true;
            if (unlockText != nullptr) unlockText->SetActive(true);
        }
        SetLabel(starsNeeded, starsNeededToUnlock);
        SetLabel(coinsNeeded, unlockCost);
        SetLabel(starsOwned, collectedStars);
        blocker->SetTrigger("Reveal");
        return;
    }
    isUnlocked = true;
}

// Takes the price without checking the balance: with 50 coins and a cost of 20, 30 are stored.
void Stage::OnClickedUnlockStage(int32_t stageID) {
    if (blocker == nullptr) return;
    isUnlocked = true;
    blocker->Play("Unlock");
    engine::Prefs::SetInt(fmt::format(UnlockedKeyFormat, stageID), 1);
    Core::CoreContext::walletCoins -= unlockCost;
    engine::Prefs::SetInt(WalletCoinsKey, Core::CoreContext::walletCoins);
    engine::Prefs::Flush();  // paid and unlocked on disk before the unlock is shown
    // With the listeners gone, further taps on the gate cannot pay the price a second time.
    if (blockerButton != nullptr) blockerButton->onClick.RemoveAllListeners();
    // Locked in memory only, so the coming node pass turns it into Unlocking and its reveal plays.
    if (!nodesMain.empty())
        if (auto* first = dynamic_cast<LevelNode*>(nodesMain.front())) first->SetState(LevelState::Locked);
    // Raised last, so listeners find the stage open, the coins taken and the first node ready for
    // its reveal.
    stageUnlockedEvent.Invoke(this);
}

// ---- StageLayouter ----

void StageLayouter::Initialize(int32_t totalStars) {
    // The position in the list becomes the stage number and part of the saved key: the second
    // stage uses "stage_1_unlocked". Reordering the list would therefore attach saved purchases to
    // other stages.
    for (size_t i = 0; i < stages.size(); ++i) stages[i]->Initialize(totalStars, static_cast<int32_t>(i));
}

// ---- Path ----

void Path::Refresh() {
    // Both lines share the node before the first locked one, so they meet.
    size_t firstLocked = path.size();
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i]->State() == LevelState::Locked) {
            firstLocked = i;
            break;
        }
    }
    // Turns world positions into the line's own space. An empty range still sets its zero points,
    // which wipes a line drawn by an earlier refresh.
    auto fill = [this](engine::LineRenderer* line, size_t from, size_t to) {
        if (line == nullptr) return;
        points_.clear();
        for (size_t i = from; i < to; ++i)
            points_.push_back(line->transform()->InverseTransformPoint(path[i]->transform()->position()));
        line->SetPositions(points_);
    };
    fill(unlocked, 0, firstLocked);
    // With four nodes of which the last two are locked, firstLocked is 2: the unlocked line takes
    // nodes 0 and 1, the locked one nodes 1 to 3. If node 0 is locked the locked line takes the
    // whole path, and if none is, it is empty.
    const size_t lockedFrom =
        firstLocked == path.size() ? path.size() : (firstLocked == 0 ? 0 : firstLocked - 1);
    fill(locked, lockedFrom, path.size());
}

}  // namespace Quorvin::Orvex::Map
