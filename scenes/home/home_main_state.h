// HomeMainState: the main menu. Starts the map (through the pilot choice while no pilot is stored), opens
// the daily entry and the overlay pages, leads into the AR scan once both of its permissions are granted,
// and plays an unseen teaser when the player comes back to the app.
#pragma once

#include <optional>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_machine.h"

namespace Quorvin::Orvex::Game {
class RewardController;
}
namespace Quorvin::Orvex::Core::StateHelper {
class Controller;
}
namespace Quorvin::Orvex::Home {

class ViewMainMenu;

class HomeMainState final : public HomeUpdateBehaviour {
public:
    // Tests may answer the AR support question themselves; unset, the app's ARSupportChecker answers
    // (nothing while its check runs, else whether the phone supports AR).
    using ARSupportQuery = std::optional<bool> (*)();
    inline static ARSupportQuery arSupport = nullptr;

    Game::RewardController* rewardController = nullptr;
    Core::StateHelper::Controller* stateHelper = nullptr;
    ViewMainMenu* mainMenu = nullptr;
    Bar::ViewGlobalBars* bar = nullptr;

    void OnEnter() override;
    void OnLeave() override;

    void OnStart();
    void OnChallenges();
    void OnUpgrades();
    void OnProfile();
    void OnSettings();
    void OnCoins();
    void OnScan();
    void OnFocus(bool inFocus);

private:
    void AskPermissions();
    engine::Routine ARButtonRoutine();
    void BindBars();
    void ReleaseBars();

    engine::Coroutine arRoutine_;
    bool arBound_ = false;
    bool tutorialPageOpened_ = false;  // the upgrades tutorial's page was opened during this home visit
    engine::EventToken focusToken_ = 0;
    engine::EventToken enterArToken_ = 0;
    Bar::TopBarListeners barListeners_;
};

}  // namespace Quorvin::Orvex::Home
