// ViewGlobalBars: the top bars shared by every scene and by the overlay pages: the Glimcoin and energy
// counters, the pilot name and the back, coins, profile, upgrades and settings buttons. Whoever is shown
// owns them: it writes the counters, binds the buttons it uses through its own TopBarListeners on entry
// and releases exactly those on leave.
#pragma once

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Bar {

class ViewGlobalBars : public View2D {
public:
    engine::Ref<engine::Animator> canvasAnim;  // bools "showBack", "showPilot"
    engine::Ref<engine::Text> energy;
    engine::Ref<engine::Animator> coinsAnim;  // states "Add", "Remove"
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> btnCoins;
    engine::Ref<engine::Button> profile;
    engine::Ref<engine::Button> upgrades;
    engine::Ref<engine::Button> settings;
    engine::Ref<engine::Text> pilot;

    void ShowBackButton(bool show);
    void ShowPilotName(bool show);
    // The base show, then the pilot name.
    void Show() override;
    // Plays the counter's animation and the sound; the caller writes the counter.
    void CoinsAdd();
    void CoinsRemove();
    // Writes both counters: Glimcoins from CoreContext::walletCoins, energy from the save's Badges.
    void WriteCounters();
    void SetCoins(int32_t value);
    // The Glimcoin counter's text read back as a number (0 when it is not one), to pick its animation.
    int32_t ShownCoins() const;
    void SetEnergy(int32_t value);
    // Leaving a core state: removes every listener of back, profile, upgrades and settings (the
    // Glimcoin counter's stay with their owners) and hides the bars.
    void ReleaseSceneButtons();
};

// The listeners one owner (a scene state or a page) has put on top-bar buttons, so that it removes
// exactly its own. Binding happens on entry, never per frame.
class TopBarListeners {
public:
    TopBarListeners() = default;
    TopBarListeners(const TopBarListeners&) = delete;
    TopBarListeners& operator=(const TopBarListeners&) = delete;
    ~TopBarListeners() { Release(); }

    void Bind(engine::Button* button, std::function<void()> onClick);
    // Removes every listener bound here (buttons that are gone are skipped).
    void Release();
    bool empty() const { return bound_.empty(); }

private:
    struct Bound {
        engine::Ref<engine::Button> button;
        engine::EventToken token;
    };
    std::vector<Bound> bound_;
};

}  // namespace Quorvin::Orvex::Bar
