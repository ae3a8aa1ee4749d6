// The states of the map's machine, all on its base layer: the focus-and-reveal run after the start,
// the map proper (taps, header, level start), the two stage-gate dialogs, the chest screen, and the
// empty state that is current while an overlay page is open.
//
// Sections: focus | level select | gate dialogs | chest | bar
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "overlay/bar_context.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "scenes/map/map_machine.h"

namespace Quorvin::Orvex::Core::Battery {
class Controller;
}
namespace Quorvin::Orvex::Core::Vanity {
struct Item;
}

namespace Quorvin::Orvex::Map {

class ViewMap3D;
class ViewMapHeader;
class ViewGameComplete;

// ---- focus ----

// Aims the camera at the level last played, then reveals the newly unlocking nodes one after another.
class MapFocusState final : public MapBehaviourMachine::EnumeratorBehaviour {
public:
    // Seconds between two reveals, on the application clock.
    static constexpr float RevealSpacing = 1.75f;

    float waitTime = 0.0f;

    engine::Routine Enumerator() override;

private:
    std::vector<AbstractMapNode*> reveal_;
};

// The node the camera starts on: the last played level, else the last unlocked, else the last
// completed, else the first unlocking level; else the first level node; none on a map without one.
LevelNode* FocusTarget(const std::vector<LevelNode*>& nodes, const LevelDefinition* lastPlayed);

// ---- level select ----

class MapLevelSelectState final : public MapBehaviourMachine::UpdateBehaviour {
public:
    // Taps in the first moments after entering are ignored (engine seconds).
    static constexpr float ClickDelay = 0.1f;
    static constexpr const char* GameCompleteLevelId = "v2_level20";

    float clickTime = 0.0f;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnClickedLevel(LevelDefinition* level);
    void LoadLevel(LevelDefinition* level);
    void OnClickedChestReward(ChestNode* chest);
    void OnClickedStage(Stage* stage);
    void OnBattery();
    // When focus returns: the unseen teaser full screen, the map hidden and the music off meanwhile.
    void OnFocus(bool inFocus);
    // The back action of the overlay pages opened from here.
    void Return();

    // The game-complete test over the map's stages.
    static bool IsGameCompleted(const std::vector<Stage*>& stages);

private:
    void OpenRecharge();
    void OpenPage(Bar::BarPage page);
    void Leave();

    Core::Battery::Controller* battery_ = nullptr;
    engine::EventToken energyToken_ = 0;
    engine::EventToken focusToken_ = 0;
    Bar::TopBarListeners bars_;
    bool gameCompleteShown_ = false;
};

// The header's battery element, from the battery's present state.
void UpdateBatteryElement(ViewMapHeader& view, Core::Battery::Controller& battery);

// ---- gate dialogs ----

class MapBlockerState final : public MapBehaviourMachine::UpdateBehaviour {
public:
    Stage* stage = nullptr;
    bool canAfford = false;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void Initialize(Stage* stage);
    void OnUnlock();
    // The back action of the coin packs page: the dialog again, with the new Glimcoins counted.
    void Return();

private:
    void OpenCoins();
    Bar::TopBarListeners bars_;
};

class MapBlockerLockedState final : public MapBehaviourMachine::UpdateBehaviour {
public:
    Stage* stage = nullptr;

    void OnEnter() override;
    void OnLeave() override;

    void Initialize(Stage* stage);
    void Return();

private:
    Bar::TopBarListeners bars_;
};

// ---- chest ----

class MapChestState final : public MapBehaviourMachine::UpdateBehaviour {
public:
    const int32_t ANIMATOR_BOOL_OPEN = engine::Animator::StringToHash("Open");

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnOpen();
    void Return();

private:
    void OpenPage(Bar::BarPage page);

    // None when the chest names no known item.
    const Core::Vanity::Item* rewardItem_ = nullptr;
    Bar::TopBarListeners bars_;
};

// ---- bar ----

// Current while an overlay page is open; the page's back action re-activates the state that opened it.
class MapBarState final : public MapBehaviourMachine::Behaviour {};

// Switches the map machine to MapBarState (the caller then shows the page).
void EnterBarState(MapBehaviourMachine& machine);
// MapBarState, then the page with its back action. A page not built yet is logged and the back action
// runs at once.
void OpenBarPage(MapBehaviourMachine& machine, Bar::BarPage page, Bar::BackAction back);

}  // namespace Quorvin::Orvex::Map
