// The shared pop-up and background views of the overlay: the Glimcoin and ticket announcements, the menu
// background and the run countdown's intermediary card.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "run/views/screen_binding.h"

namespace Quorvin::Orvex::Bar {

// An announcement: its show triggers "Show" on its animator and plays "TicketsReceive"; it is shown for
// `shownSeconds` and then hides by itself, as the animator's fade in and out would.
class ViewAcquired : public View2D {
public:
    std::string descriptionString;  // localisation key of a format with one placeholder
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Animator> showAnim;  // trigger "Show"
    float shownSeconds = 2.0f;

    void Show() override;
    void Update() override;
    // The description: the localized format with the amount.
    void SetAmount(int32_t amount);
    // The description with the amount, then the show.
    void Announce(int32_t amount) {
        SetAmount(amount);
        Show();
    }

private:
    float remaining_ = 0.0f;
};

// Glimcoins won on the story and daily results.
class ViewCoinsAcquired final : public ViewAcquired {};
// A daily checkpoint's Glimcoins.
class ViewCoinsAcquiredSmall final : public ViewAcquired {};
// Tickets received on the tickets page.
class ViewTicketsAcquired final : public ViewAcquired {};

// The menus' background; callers set its bool "isShown".
class ViewMenuBG final : public View2D {
public:
    engine::Ref<engine::Animator> anim;

    void SetShown(bool shown);
};

// The card before a run starts: "GO!" and a tap to start.
class ViewAdIntermediary final : public View2D, public Game::ICountdownCard {
public:
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Animator> titleAnim;
    engine::Ref<engine::Text> titleOverlay;

    void Bind(Game::CountdownView& view) override {
        view.card = this;
        view.title = title.Get();
        view.titleOverlay = titleOverlay.Get();
        view.description = description.Get();
        view.titleAnim = titleAnim.Get();
    }
};

}  // namespace Quorvin::Orvex::Bar
