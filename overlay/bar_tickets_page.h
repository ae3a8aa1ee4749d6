// The tickets page: a restart that the battery allows but the tickets do not. One ticket for energy, or a
// rewarded video that fills the tickets up to the maximum; a pop-up says how many came, and the page
// closes by itself.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"

namespace Quorvin::Orvex::Bar {

class ViewNoTickets : public View2D {
public:
    std::string currentCountString;  // localisation key of a format with one placeholder
    engine::Ref<engine::Text> currentCount;
    engine::Ref<engine::Text> textAdCount;
    engine::Ref<engine::Button> back, back2, ad, energyOne;
    engine::Ref<engine::Text> energyOneCost, tickets, ticketsMax, energy;
};

class BarAskTicketsState final : public BarEnumeratorBehaviour {
public:
    static constexpr float FadeSeconds = 0.15f;
    static constexpr float PopUpSeconds = 2.0f;

    bool ad = false;
    int32_t reward = 0;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;

    void OnClose();
    void OnAd() { ad = true; }
    void OnOneEnergy();
    void UpdateResources(ViewNoTickets& view);
    // What the video would give: up to the maximum, never below nothing (tickets bought for energy may
    // lie above the maximum).
    static int32_t VideoReward();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void ReleaseButtons();

    ViewNoTickets* view_ = nullptr;
};

}  // namespace Quorvin::Orvex::Bar
