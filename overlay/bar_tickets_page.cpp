/*
 * Sells tickets for energy or fills them through a rewarded video, with one routine waiting for
 * the player's choice. The energy button pays and stores its ticket at once, while the video
 * button only raises a flag. Enumerator polls both results each frame, then releases the buttons,
 * plays the video if asked, shows the pop-up and closes. OnLeave resets both results, since a
 * leftover one would end the next visit's wait at once.
 */
#include "overlay/bar_tickets_page.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_shared_views.h"
#include "overlay/view_global_bars.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Bar {

using Core::CoreContext;
using Core::CoreMachine;

namespace {

std::string Formatted(const std::string& key, int32_t value) {
    const std::string format = Quorvin::Localized::GetCopy(key, "N/A");
    try {
        return fmt::format(fmt::runtime(format), value);
    } catch (const fmt::format_error&) {
        return format;
    }
}

// The count lives in two places, CoreContext and the reward controller. Ticket changes on this
// page go through here so that the two stay equal.
void StoreTickets(int32_t count) {
    CoreContext::tickets = count;
    if (Game::RewardController* reward = CoreMachine::Reward()) reward->SetDefinedTokens(count);
}

}  // namespace

int32_t BarAskTicketsState::VideoReward() {
    return std::max(CoreContext::maxTickets - CoreContext::tickets, 0);
}

void BarAskTicketsState::OnEnter() {
    Sounds::Play("MenuOpen");
    context->storeReturnsTo = BarContext::StoreReturnsTo::Tickets;
    view_ = View::Get<ViewNoTickets>();
    if (view_ == nullptr) return;
    view_->back->onClick.Add([this] { OnClose(); });
    view_->back2->onClick.Add([this] { OnClose(); });
    view_->ad->onClick.Add([this] { OnAd(); });
    view_->energyOne->onClick.Add([this] { OnOneEnergy(); });
    UpdateResources(*view_);
    view_->ticketsMax->SetText(std::to_string(CoreContext::maxTickets));
    view_->textAdCount->SetText(std::to_string(VideoReward()));
    view_->energyOneCost->SetText(std::to_string(CoreContext::ticketEnergyCost));
    view_->ad->SetInteractable(Core::Ads::rewardedAd.CanShow(Core::Ads::placementTicketsFull));
    view_->Show();
}

void BarAskTicketsState::UpdateResources(ViewNoTickets& view) {
    view.tickets->SetText(std::to_string(CoreContext::tickets));
    Core::Save::Controller* save = CoreMachine::Save();
    view.energy->SetText(std::to_string(save != nullptr ? save->Badges() : 0));
    view.currentCount->SetText(Formatted(view.currentCountString, CoreContext::tickets));
}

void BarAskTicketsState::OnOneEnergy() {
    // A refused payment leaves reward at 0, so the routine keeps waiting and the page stays
    // usable.
    if (!CoreContext::SpendEnergy(CoreContext::ticketEnergyCost)) return;
    StoreTickets(CoreContext::tickets + 1);
    reward = 1;
    if (view_ != nullptr) UpdateResources(*view_);
}

// Called by Enumerator once a choice is made, so no second tap can arrive during the video or
// pop-up, and again by OnLeave for exits that never got that far.
void BarAskTicketsState::ReleaseButtons() {
    context->storeReturnsTo = BarContext::StoreReturnsTo::None;
    if (view_ == nullptr) return;
    for (engine::Button* button :
         {view_->back.Get(), view_->back2.Get(), view_->ad.Get(), view_->energyOne.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    view_->Hide();
}

void BarAskTicketsState::OnClose() {
    bar().Close();
}

engine::Routine BarAskTicketsState::Enumerator() {
    while (!ad && reward == 0) {
        // Whether a video can be shown may change while the page is open, so the button is
        // refreshed every frame.
        if (view_ != nullptr)
            view_->ad->SetInteractable(Core::Ads::rewardedAd.CanShow(Core::Ads::placementTicketsFull));
        if (engine::Input::TakeKeyDown(engine::KeyCode::Escape)) {
            OnClose();
            co_return;
        }
        co_yield nullptr;
    }
    ReleaseButtons();
    if (ad) {
        bool success = true;
        const float volume = engine::AudioListener::volume();
        // The yield sits in the loop header, so each volume step gets its own frame. From volume
        // 0.8, 0.075 s into the 0.15 s fade gives 0.4.
        for (float elapsed = 0.0f; elapsed < FadeSeconds; co_yield nullptr) {
            elapsed += TimeProvider::deltaTime;
            engine::AudioListener::SetVolume(engine::Mathf::Lerp(volume, 0.0f, elapsed / FadeSeconds));
        }
        // The last step can overshoot the fade, as 0.1 + 0.1 = 0.2 s does, so the end value is set
        // outright.
        engine::AudioListener::SetVolume(0.0f);
        co_yield Core::Ads::rewardedAd.Show(std::string(Core::Ads::placementTicketsFull));
        if (Core::Ads::rewardedAd.result == Core::RewardedAd::Result::Fail) success = false;
        for (float elapsed = 0.0f; elapsed < FadeSeconds; co_yield nullptr) {
            elapsed += TimeProvider::deltaTime;
            engine::AudioListener::SetVolume(engine::Mathf::Lerp(0.0f, volume, elapsed / FadeSeconds));
        }
        engine::AudioListener::SetVolume(volume);
        if (success) {
            // Must precede StoreTickets, after which nothing would be missing and the reward would
            // read 0. With 2 of 5 tickets the reward is 3 and 5 are stored; with 7 of 5 it is 0
            // and 7 stay.
            reward = VideoReward();
            StoreTickets(std::max(CoreContext::tickets, CoreContext::maxTickets));
        }
    }
    // Reached after a failed video or one that had nothing to fill: the page closes without a
    // pop-up.
    if (reward <= 0) {
        OnClose();
        co_return;
    }
    if (ViewTicketsAcquired* popUp = View::Get<ViewTicketsAcquired>()) {
        popUp->SetAmount(reward);
        popUp->Show();
    }
    co_yield engine::WaitForSeconds{PopUpSeconds};
    if (ViewGlobalBars* bars = View::Get<ViewGlobalBars>()) bars->WriteCounters();
    OnClose();
}

void BarAskTicketsState::OnLeave() {
    Sounds::Play("MenuClose");
    ad = false;
    reward = 0;
    ReleaseButtons();
}

}  // namespace Quorvin::Orvex::Bar
