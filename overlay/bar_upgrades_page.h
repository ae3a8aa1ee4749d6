// The upgrades page: energy buys the tiers of the upgrade lines, Glimcoins unlock whole categories. The
// lines are grouped in one panel per category, locked until the category is bought. Right after the free
// Glimcoins the page runs the Glimcoin tutorial: only the first category can be bought and every way off
// the page is disabled until it is.
//
// Sections: displays | view | page
#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "state/upgrades/category.h"
#include "state/upgrades/i_upgrade.h"

namespace Quorvin::Orvex::Bar {

namespace Upgrades = Core::Upgrades;

// ---- displays ----

// One upgrade line.
class UpgradeDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Text> costOverlay;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;
    engine::Ref<engine::Button> unlock;       // buys the next tier; hidden at the last tier
    engine::Ref<engine::Button> labelButton;  // also buys the next tier
    engine::Ref<engine::Animator> animator;   // trigger "Purchased"

    void Set(const Upgrades::IUpgrade& line);
};

// The expand toggle of a group panel.
class UpgradeToggle : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;
    engine::Ref<engine::GameObject> container;        // the panel's lines
    engine::Ref<engine::GameObject> unlockContainer;  // the purchase part while locked, or none

    void Start() override;
    void OnDestroy() override;
    void Toggle();

private:
    engine::EventToken token_ = 0;
};

// One category panel.
class UpgradeGroupDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;  // bool "isUnlocked"
    engine::Ref<engine::GameObject> header;  // title, cost and purchase part, laid out above the lines
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Text> costOverlay;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> unlock;
    engine::Ref<engine::GameObject> unlockGroup;
    engine::Ref<UpgradeToggle> expandToggle;
    engine::Ref<engine::Transform> containerRoot;
    engine::Ref<engine::CanvasGroup> containerCanvas;
    Upgrades::Category category = Upgrades::Category::None;
    Upgrades::CategoryDefinition categoryDefinition;
    bool locked = true;

    void Setup(const Upgrades::CategoryDefinition& definition);
    void Locked();
    void Unlocked();
    // Right after a purchase.
    void Unlock();
};

// The tier pips of one line (the map's header shows them).
class UpgradeCompactDisplay : public engine::Behaviour {
public:
    engine::Ref<engine::Image> icon;
    std::vector<engine::Ref<engine::Image>> progressBars;
    std::string barFilled;
    std::string barEmpty;
    // Drawn with each bar, so that a sprite the art lacks still tells filled from empty.
    engine::Color barFilledColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color barEmptyColor{1.0f, 1.0f, 1.0f, 1.0f};

    void Set(const Upgrades::IUpgrade& line);
};

// ---- view ----

class ViewUpgrades : public View2D {
public:
    engine::Ref<engine::Button> quit;
    engine::Ref<engine::Transform> rootDisplays;
    std::vector<UpgradeDisplay*> upgradeDisplays;
    std::vector<UpgradeGroupDisplay*> upgradeGroupDisplays;
    // Stand for the prefabs: each makes one display under the parent.
    std::function<UpgradeDisplay*(engine::Transform*)> upgradeDisplayPrefab;
    std::function<UpgradeGroupDisplay*(engine::Transform*)> upgradeGroupDisplayPrefab;

    // The first time, one group display per category; then line displays up to count.
    void SetUpgrades(int count);
    UpgradeGroupDisplay* Group(Upgrades::Category category) const;
    // Stacks the shown panels from the top, each with its lines below its header.
    void Layout();
};

// ---- page ----

class BarUpgradesState final : public BarUpdateBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;

    void OnClose();
    void OnUpgrades() { OnClose(); }
    void OnProfile();
    void OnSettings();
    void OnCoins();
    void Return();
    void BuyUpgrade(Upgrades::IUpgrade& line, UpgradeDisplay& display);
    void BuyCategory(const Upgrades::CategoryDefinition& definition, UpgradeGroupDisplay& display);
    void EndedGlimcoinTutorial();

    // The Glimcoin tutorial applies while the helper says so and its first category is not bought yet;
    // a tutorial whose category is bought already is cleared here, so it can never lock the page.
    static bool InGlimcoinTutorial();
    static bool IsBought(const Upgrades::CategoryDefinition& definition);

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void BindListeners();
    void ReleaseListeners();

    ViewUpgrades* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
    engine::EventToken tutorialToken_ = 0;
};

}  // namespace Quorvin::Orvex::Bar
