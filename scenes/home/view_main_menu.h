// ViewMainMenu: the home screen's main menu: start, the daily challenge, upgrades, settings, profile and
// the AR scan, each button with its own animator, and the marker of a daily challenge not yet played.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Home {

class ViewMainMenu final : public View2D {
public:
    engine::Ref<engine::GameObject> newIcon;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Animator> startAnim;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Button> challengesButton;
    engine::Ref<engine::Animator> challengesAnim;
    engine::Ref<engine::Button> powerupsButton;
    engine::Ref<engine::Animator> powerupsAnim;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Animator> settingsAnim;
    engine::Ref<engine::Button> profileButton;
    engine::Ref<engine::Animator> profileAnim;
    engine::Ref<engine::Button> arButton;
    engine::Ref<engine::Animator> arAnim;

    void ButtonsShow();
    // Every menu button but the one pressed leaves the screen.
    void ButtonsHide(const engine::Button* button);
    void QuickHide();
};

}  // namespace Quorvin::Orvex::Home
