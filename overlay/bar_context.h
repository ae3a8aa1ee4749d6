// BarContext: the overlay bar machine's context: the cosmetic and level lists its pages read, and the
// stack of back actions that brings the player back to whatever opened the first page. A back action
// holds a weak handle to the machine it returns to, so an action whose scene has gone does nothing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "data/levels/level_fwd.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Quorvin::Orvex::Game {
struct GameSettings;
}

namespace Quorvin::Orvex::Bar {

// A way back from a page: re-activates a state of its owner's machine while the owner lives.
class BackAction {
public:
    BackAction() = default;
    // owner: the component (usually a state machine) the action acts on; the action is skipped once it is
    // gone.
    BackAction(engine::Behaviour* owner, std::function<void()> action)
        : owner_(owner), action_(std::move(action)) {}

    // The action that re-activates TState on machine (a BehaviourMachine).
    template <class TState, class TMachine>
    static BackAction Activate(TMachine* machine) {
        return BackAction(machine, [machine] { machine->template ActivateBehaviour<TState>(); });
    }

    // False when there is nothing to run: no action, or its owner is gone.
    bool IsLive() const { return action_ && owner_.Get() != nullptr; }
    // Runs the action when it is live; false when it was skipped.
    bool Invoke() const;
    // Runs the action at the next frame, as a routine of its owner (skipped when the owner is gone by
    // then). A show operation that cannot stay open returns so: called from a state's entry, a synchronous
    // return would enter the caller again from inside its own entry.
    void InvokeNextFrame() const;

private:
    engine::Ref<engine::Behaviour> owner_;
    std::function<void()> action_;
};

class BarContext {
public:
    // Which page the coin page returns to by itself. Only the first three are ever set.
    enum class StoreReturnsTo {
        None = 0,
        Upgrades = 1,
        Tickets = 2,
        Pause = 3,
        ResultSuccess = 4,
        ResultFail = 5,
        MapSelect = 6
    };

    Game::GameSettings* gameSettings = nullptr;  // the drone, skin and trail lists; the sensitivity limits
    std::vector<BackAction> onBack;              // top at the end
    StoreReturnsTo storeReturnsTo = StoreReturnsTo::None;
    Game::LevelList* levelList = nullptr;
    bool customizationEnabled = true;

    void AddBackAction(BackAction action) { onBack.push_back(std::move(action)); }
    // Pops the top action and runs it (skipped when its owner is gone); nothing with an empty stack.
    void GoBack();
    // The same, with the action run at the next frame.
    void GoBackNextFrame();
    void InvokeBack() { GoBack(); }
    void ClearBackActions() { onBack.clear(); }
};

}  // namespace Quorvin::Orvex::Bar
