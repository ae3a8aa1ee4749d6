// The map's 2D screens: the header (stars, battery, pilot, upgrades and their tier pips), the two stage-gate
// dialogs, the chest screen and the one-time game-complete pop-up. Their widgets are linked by the scene
// builder.
#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace engine {
class Transform;
}
namespace Quorvin::Orvex::Bar {
class UpgradeCompactDisplay;
}

namespace Quorvin::Orvex::Map {

class ViewMapHeader final : public View2D {
public:
    engine::Text* stars = nullptr;
    engine::Text* starsMax = nullptr;
    engine::Animator* batteryAnim = nullptr;
    engine::Button* batteryButton = nullptr;
    engine::Text* batteryValue = nullptr;
    engine::Text* batteryTimer = nullptr;
    engine::Image* batteryCells = nullptr;
    engine::Text* pilot = nullptr;
    engine::Image* pilotPortrait = nullptr;
    engine::Button* upgradesButton = nullptr;
    // The tier pips of the upgrade lines: a template standing for the prefab, their parent and the pips.
    std::function<Bar::UpgradeCompactDisplay*(engine::Transform*)> upgradeDisplayPrefab;
    engine::Transform* rootDisplays = nullptr;
    std::vector<Bar::UpgradeCompactDisplay*> upgradeDisplays;

    // Adds pips until there are count of them (never removes any), side by side across the parent.
    void SetUpgrades(int count);
};

// The gate of a stage whose stars are gathered: pay the price or go back.
class ViewMapBlocker final : public View2D {
public:
    engine::Button* ok = nullptr;
    engine::Button* back = nullptr;
    engine::Text* unlockCost = nullptr;
};

// The gate of a stage that still needs stars.
class ViewMapBlockerLocked final : public View2D {
public:
    engine::Button* ok = nullptr;
    engine::Text* starsOwned = nullptr;
    engine::Text* starsGoal = nullptr;
};

class ViewMapChest final : public View2D {
public:
    engine::Button* back = nullptr;
    engine::Button* open = nullptr;
    engine::Animator* anim = nullptr;
    engine::Text* titleText = nullptr;
    engine::Image* iconImage = nullptr;
};

class ViewGameComplete final : public View2D {
public:
    engine::Button* ok = nullptr;
};

}  // namespace Quorvin::Orvex::Map
