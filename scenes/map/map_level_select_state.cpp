// Sections: enter | frame | leave | level start | taps | battery element | game complete | bar
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/video/video_player.h"
#include "framework/sound/sounds.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_upgrades_page.h"
#include "overlay/view_global_bars.h"
#include "scenes/map/map_states.h"
#include "scenes/map/map_views.h"
#include "scenes/map/stage.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/pilots/pilots_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Map {

using Core::CoreContext;
using Core::CoreMachine;
using Core::StateHelper::Attribute;
using Core::StateHelper::Launch;
using Core::StateHelper::Origin;

// ---- enter ----

void MapLevelSelectState::OnEnter() {
    // Taps count only once clickTime has passed ClickDelay, so each entry starts with a short
    // spell in which the map can be dragged but not tapped.
    clickTime = 0.0f;
    // The menu song, not restarted when it plays already.
    if (Core::Audio::Music::Controller* music = CoreMachine::Music()) music->PlayNormal(0, false);
    ViewMap3D* map3D = View::Get<ViewMap3D>();
    ViewMapHeader* header = View::Get<ViewMapHeader>();
    Core::StateHelper::Controller* helper = CoreMachine::StateHelper();
    battery_ = CoreMachine::Battery();

    if (map3D != nullptr) {
        map3D->ResetInput();
        map3D->Show();
    }

    // Records whether this entry opened the completion view, so that Leave closes it only in that
    // case.
    gameCompleteShown_ = false;
    Core::Save::Controller* save = CoreMachine::Save();
    ViewGameComplete* complete = View::Get<ViewGameComplete>();
    if (map3D != nullptr && complete != nullptr && save != nullptr && IsGameCompleted(map3D->stages) &&
        !save->HasGameEverBeenCompleted()) {
        gameCompleteShown_ = true;
        if (complete->ok != nullptr)
            complete->ok->onClick.Add([save, complete] {
                // Only the OK button marks the completion as seen here. Leaving the map any other
                // way hides the view without the mark, and it comes up again on the next entry.
                save->SetHasGameEverBeenCompleted(true);
                complete->Hide();
            });
        complete->Show();
    }

    if (header != nullptr) {
        if (Core::Pilots::Controller* pilots = CoreMachine::Pilots()) {
            const std::string id = Core::Pilots::Controller::PilotId();
            std::string text;
            pilots->GetNameFromId(id, text);
            if (header->pilot != nullptr) header->pilot->SetText(text);
            // The same string takes both answers; emptying it keeps the pilot's name from being
            // used as a sprite if the second lookup writes nothing.
            text.clear();
            pilots->GetPortraitSmallFromId(id, text);
            if (header->pilotPortrait != nullptr) header->pilotPortrait->SetSprite(text);
        }
        const auto& lines = Core::Upgrades::Upgrades::upgrades;
        // The header learns the number of lines before they are filled in. The loop still stops at
        // the shorter list: 5 lines and 4 displays fill 4.
        header->SetUpgrades(static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size() && i < header->upgradeDisplays.size(); ++i)
            if (lines[i] != nullptr) header->upgradeDisplays[i]->Set(*lines[i]);
        if (header->upgradesButton != nullptr)
            header->upgradesButton->onClick.Add([this] { OpenPage(Bar::BarPage::Upgrades); });
        header->Show();
    }

    if (map3D != nullptr) {
        // This state works out what can be tapped once, on entry; a change made while it is active
        // shows up here at the next entry.
        for (AbstractMapNode* node : map3D->mapNodes) node->interactable = IsNodeInteractable(*node);
        for (LevelNode* node : map3D->levelNodes)
            node->onClick.Add([this, level = node->level] { OnClickedLevel(level); });
        for (ChestNode* node : map3D->chestNodes)
            node->onClick.Add([this, node] { OnClickedChestReward(node); });
        // Only a locked stage that has a blocker and a button gets a listener, so the gate of an
        // open stage does not react.
        for (Stage* stage : map3D->stages)
            if (stage->blocker != nullptr && !stage->isUnlocked && stage->blockerButton != nullptr)
                stage->blockerButton->onClick.Add([this, stage] { OnClickedStage(stage); });
    }

    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) {
        bars->WriteCounters();
        bars->ShowBackButton(true);
        // Leave comes before LoadHome, so listeners and subscriptions are gone before the scene
        // change is asked for.
        bars_.Bind(bars->back.Get(), [this] {
            Leave();
            CoreMachine::LoadHome();
        });
        bars_.Bind(bars->btnCoins.Get(), [this] { OpenPage(Bar::BarPage::BuyCoins); });
        bars_.Bind(bars->profile.Get(), [this] { OpenPage(Bar::BarPage::Profile); });
        bars_.Bind(bars->upgrades.Get(), [this] { OpenPage(Bar::BarPage::Upgrades); });
        bars_.Bind(bars->settings.Get(), [this] { OpenPage(Bar::BarPage::Settings); });
        bars->Show();
        bars->ShowPilotName(false);
    }

    if (header != nullptr) {
        if (battery_ != nullptr) UpdateBatteryElement(*header, *battery_);
        if (header->batteryButton != nullptr) header->batteryButton->onClick.Add([this] { OnBattery(); });
        header->Show();
    }
    // A token of 0 means not subscribed, which keeps a repeated entry from adding a second
    // listener and playing the sound twice. The callback holds the bare header pointer, so the
    // subscription must not outlive the header; Leave ends it.
    if (battery_ != nullptr && energyToken_ == 0)
        energyToken_ = battery_->energyIncreaseAction.Add([header] {
            if (header != nullptr && header->batteryAnim != nullptr)
                header->batteryAnim->SetTrigger("Increase");
            Sounds::Play("BatteryIncrease");
        });

    if (Core::Video::Controller* video = CoreMachine::Video(); video != nullptr && focusToken_ == 0)
        focusToken_ = video->applicationFocusAction.Add([this](bool inFocus) { OnFocus(inFocus); });

    // This has to stay the last step: LoadLevel runs Leave, and anything bound after that would
    // stay attached to a state already left. The attribute is cleared first, so the next entry
    // does not restart the level again.
    if (helper != nullptr && helper->attribute == Attribute::Restarting) {
        helper->attribute = Attribute::None;
        if (helper->lastSelectedLevel != nullptr)
            LoadLevel(helper->lastSelectedLevel);
        else
            engine::Debug::Log("level was null\n");
    }
}

// ---- frame ----

void MapLevelSelectState::OnUpdate() {
    // Does the same as the back button. The return matters, since Leave has removed the listeners
    // and hidden the header that the rest of the frame would work on.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Leave();
        CoreMachine::LoadHome();
        return;
    }
    if (ViewMap3D* map3D = View::Get<ViewMap3D>()) {
        // A touch that ends a drag must not also tap what lies under the finger.
        const bool blockedBefore = map3D->dragClickBlock();
        clickTime += engine::Time::deltaTime();
        map3D->TryDrag();
        // The block is checked as it was before TryDrag and as it is after, so a tap is dropped
        // both when a drag begins in this frame and when one ends in it.
        if (!blockedBefore && !map3D->dragClickBlock() && clickTime > ClickDelay) map3D->TryClick();
    }
    if (battery_ != nullptr)
        if (ViewMapHeader* header = View::Get<ViewMapHeader>()) UpdateBatteryElement(*header, *battery_);
}

// ---- teaser ----

void MapLevelSelectState::OnFocus(bool inFocus) {
    // Runs on gaining and on losing focus; a teaser is started only on the way back in.
    if (!inFocus) return;
    Core::Video::Controller* video = CoreMachine::Video();
    if (video == nullptr || video->data == nullptr) return;
    if (engine::VideoPlayer* player = video->CurrentPlayer(); player != nullptr && player->isPlaying())
        return;
    // A negative index means there is no teaser left to show.
    const int32_t index = video->data->UnseenTeaserIndex();
    if (index < 0) return;
    ViewMapHeader* header = View::Get<ViewMapHeader>();
    ViewMap3D* map3D = View::Get<ViewMap3D>();
    // The views are held through Ref instead of bare pointers because the callback runs after the
    // clip, when the objects may be gone; each Get is therefore checked again there.
    engine::Ref<engine::GameObject> headerObject = header != nullptr ? header->gameObject() : nullptr;
    engine::Ref<engine::GameObject> mapObject = map3D != nullptr ? map3D->gameObject() : nullptr;
    if (engine::GameObject* o = headerObject.Get()) o->SetActive(false);
    if (engine::GameObject* o = mapObject.Get()) o->SetActive(false);
    if (Core::Audio::Music::Controller* music = CoreMachine::Music()) music->StopAll();
    video->PlayCustomClip(video->data->teasers[static_cast<size_t>(index)].clip,
                          [headerObject, mapObject, index] {
                              // The teaser is marked as seen here, after the clip and not at its
                              // start, so one that never gets this far is offered again at a later
                              // focus.
                              if (Core::Save::Controller* save = CoreMachine::Save())
                                  save->SetTeaserIndexSeen(index, true);
                              if (engine::GameObject* o = headerObject.Get()) o->SetActive(true);
                              if (engine::GameObject* o = mapObject.Get()) o->SetActive(true);
                              if (Core::Audio::Music::Controller* music = CoreMachine::Music())
                                  music->PlayNormal(0, false);
                          });
}

// ---- leave ----

void MapLevelSelectState::OnLeave() {
    Leave();
}

// Harmless twice: LoadLevel runs it before the machine's own leave does.
void MapLevelSelectState::Leave() {
    // Zeroing both tokens after removal is what makes a second call do nothing, and it lets the
    // next OnEnter subscribe again.
    if (battery_ != nullptr && energyToken_ != 0) battery_->energyIncreaseAction.Remove(energyToken_);
    energyToken_ = 0;
    if (Core::Video::Controller* video = CoreMachine::Video(); video != nullptr && focusToken_ != 0)
        video->applicationFocusAction.Remove(focusToken_);
    focusToken_ = 0;
    if (ViewMap3D* map3D = View::Get<ViewMap3D>()) {
        // The click listeners were added through levelNodes and chestNodes but are cleared through
        // mapNodes, so each of those nodes must also be in mapNodes.
        for (AbstractMapNode* node : map3D->mapNodes) node->onClick.RemoveAllListeners();
        for (Stage* stage : map3D->stages)
            if (stage->blockerButton != nullptr) stage->blockerButton->onClick.RemoveAllListeners();
    }
    if (ViewMapHeader* header = View::Get<ViewMapHeader>()) {
        if (header->batteryButton != nullptr) header->batteryButton->onClick.RemoveAllListeners();
        if (header->upgradesButton != nullptr) header->upgradesButton->onClick.RemoveAllListeners();
        header->Hide();
    }
    // The global bar's buttons were bound through bars_, so they are released through it and not
    // one by one as the map's own buttons are.
    bars_.Release();
    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) bars->Hide();
    if (gameCompleteShown_) {
        if (ViewGameComplete* complete = View::Get<ViewGameComplete>()) {
            if (complete->ok != nullptr) complete->ok->onClick.RemoveAllListeners();
            complete->Hide();
        }
        gameCompleteShown_ = false;
    }
}

// ---- level start ----

void MapLevelSelectState::OnClickedLevel(LevelDefinition* level) {
    // Set only for a tapped level. The restart in OnEnter calls LoadLevel directly and so keeps
    // the launch mode it finds.
    if (Core::StateHelper::Controller* helper = CoreMachine::StateHelper())
        helper->launch = Launch::CountdownStart;
    LoadLevel(level);
}

// Starts the level if the battery allows it, else opens the recharge page. Without a battery
// controller it also takes the recharge way. lastSelectedLevel is set in both cases, as it is what
// the restart step in OnEnter reads.
void MapLevelSelectState::LoadLevel(LevelDefinition* level) {
    Leave();
    context->selectedLevel = level;
    Core::StateHelper::Controller* helper = CoreMachine::StateHelper();
    if (helper != nullptr) helper->lastSelectedLevel = level;
    // The gate spends the start cost when it lets the run start.
    if (battery_ != nullptr && battery_->IsPoweredEnoughToStart(true)) {
        // Set only when the run really starts. MapFocusState reads it later to bring the camera
        // back to this level.
        if (helper != nullptr) helper->levelToPlay = level;
        CoreMachine::LoadDefined();
        return;
    }
    // The remembered level restarts through the entry's restart step once the page recharged.
    if (helper != nullptr) helper->origin = Origin::MapSelect;
    OpenRecharge();
}

// Opens the recharge page with no level waiting. Clearing lastSelectedLevel means that a restart
// asked for afterwards finds nothing to load and only logs, unlike the way through LoadLevel.
void MapLevelSelectState::OnBattery() {
    if (Core::StateHelper::Controller* helper = CoreMachine::StateHelper()) {
        helper->origin = Origin::BatteryButton;
        helper->lastSelectedLevel = nullptr;
    }
    OpenRecharge();
}

// Drops a restart mark left from before, so coming back restarts a level only if the mark is set
// anew in the meantime. selectedLevel is cleared as well, since no run is starting;
// lastSelectedLevel is left to the callers.
void MapLevelSelectState::OpenRecharge() {
    if (Core::StateHelper::Controller* helper = CoreMachine::StateHelper())
        helper->attribute = Attribute::None;
    context->selectedLevel = nullptr;
    OpenPage(Bar::BarPage::BuyRecharge);
}

// ---- taps ----

void MapLevelSelectState::OnClickedChestReward(ChestNode* chest) {
    // The chest travels in the shared context, so it is stored before the switch, where the next
    // state can find it from its first step.
    context->selectedChestNode = chest;
    machine->ActivateBehaviour<MapChestState>();
}

void MapLevelSelectState::OnClickedStage(Stage* stage) {
    // The star count decides which of the two gate states opens. Both are given the stage through
    // Initialize, not through the context as with a chest.
    if (stage->HasEnoughStars()) {
        machine->ActivateBehaviour<MapBlockerState>();
        machine->GetBehaviourInstance<MapBlockerState>()->Initialize(stage);
    } else {
        machine->ActivateBehaviour<MapBlockerLockedState>();
        machine->GetBehaviourInstance<MapBlockerLockedState>()->Initialize(stage);
    }
}

void MapLevelSelectState::Return() {
    machine->ActivateBehaviour<MapLevelSelectState>();
}

// The back action captures this, so the state object must live as long as the page can still call
// it. Going back activates this state anew, and OnEnter then binds the listeners that Leave
// removed.
void MapLevelSelectState::OpenPage(Bar::BarPage page) {
    OpenBarPage(*machine, page, Bar::BackAction(machine, [this] { Return(); }));
}

// ---- battery element ----

void UpdateBatteryElement(ViewMapHeader& view, Core::Battery::Controller& battery) {
    // Called on entry and then every frame. The display object is a temporary built over the
    // view's own parts, so it keeps nothing between calls.
    BatteryDisplay{view.batteryAnim, view.batteryButton, view.batteryValue, view.batteryTimer,
                   view.batteryCells}
        .Show(battery.Reading());
}

// ---- game complete ----

bool MapLevelSelectState::IsGameCompleted(const std::vector<Stage*>& stages) {
    // The game counts as completed when a completed stage has the level with GameCompleteLevelId
    // among its counted main nodes. Other stages may still be unfinished.
    for (const Stage* stage : stages) {
        if (!stage->isCompleted) continue;
        // Looks at no more nodes than the stage has: 8 nodes with a count of 6 give 6, and 4 nodes
        // with a count of 6 give 4. A negative count is raised to 0 before the cast, which would
        // otherwise turn it into a huge number.
        const size_t count =
            std::min(stage->nodesMain.size(), static_cast<size_t>(std::max(stage->levelCountMain, 0)));
        for (size_t i = 0; i < count; ++i) {
            // The main list may hold nodes that are not levels; the cast gives null for them and
            // they are skipped.
            const auto* node = dynamic_cast<const LevelNode*>(stage->nodesMain[i]);
            if (node != nullptr && node->level != nullptr && node->level->id == GameCompleteLevelId) {
                engine::Debug::Log(fmt::format("<color=blue>{0} {1}</color>\n", i, node->level->id));
                return true;
            }
        }
    }
    return false;
}

// ---- bar ----

void EnterBarState(MapBehaviourMachine& machine) {
    machine.ActivateBehaviour<MapBarState>();
}

// Takes over the back action and uses it once: it is either invoked here or moved into the page
// that opens.
void OpenBarPage(MapBehaviourMachine& machine, Bar::BarPage page, Bar::BackAction back) {
    // The caller comes back at once rather than leave the map in its wait state, without listeners.
    if (!Bar::BarMachine::IsPageBuilt(page)) {
        engine::Debug::LogWarning(fmt::format("{0} page is not built yet", Bar::BarPageName(page)));
        back.Invoke();
        return;
    }
    // Comes after the check above, so the map enters its wait state only for a page that is built.
    EnterBarState(machine);
    switch (page) {
        case Bar::BarPage::BuyCoins:
            Bar::BarMachine::ShowBuyCoins(std::move(back));
            break;
        case Bar::BarPage::Profile:
            Bar::BarMachine::ShowProfile(std::move(back), true);
            break;
        case Bar::BarPage::Upgrades:
            Bar::BarMachine::ShowUpgrades(std::move(back));
            break;
        case Bar::BarPage::Settings:
            Bar::BarMachine::ShowSettings(std::move(back));
            break;
        case Bar::BarPage::BuyRecharge:
            Bar::BarMachine::ShowBuyRecharge(std::move(back), false);
            break;
        // A page that is to open from the map needs a case of its own here, besides being reported
        // as built.
        default:
            break;
    }
}

}  // namespace Quorvin::Orvex::Map
