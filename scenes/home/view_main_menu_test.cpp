// The main menu's button animations: the pressed button stays while the others leave.
#include "scenes/home/view_main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Home {
namespace {

// A menu with six child buttons. The same index in buttons and anims means the same menu button,
// in the order of the slots table.
class ViewMainMenuTest : public ::testing::Test {
protected:
    ViewMainMenuTest() {
        engine::DeferAwakeScope scope;
        engine::GameObject* root = engine::GameObject::Create("MainMenu");
        menu = root->AddComponent<ViewMainMenu>();
        own = root->AddComponent<engine::Animator>();
        // Holds the addresses of the menu's fields, so the loop fills them through the pointers.
        std::pair<engine::Ref<engine::Button>*, engine::Ref<engine::Animator>*> slots[] = {
            {&menu->startButton, &menu->startAnim},       {&menu->challengesButton, &menu->challengesAnim},
            {&menu->powerupsButton, &menu->powerupsAnim}, {&menu->settingsButton, &menu->settingsAnim},
            {&menu->profileButton, &menu->profileAnim},   {&menu->arButton, &menu->arAnim}};
        for (size_t i = 0; i < std::size(slots); ++i) {
            engine::GameObject* object = engine::GameObject::Create("Button", root->transform());
            buttons[i] = object->AddComponent<engine::Button>();
            anims[i] = object->AddComponent<engine::Animator>();
            *slots[i].first = buttons[i];
            *slots[i].second = anims[i];
        }
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    engine::testing::World world;
    ViewMainMenu* menu = nullptr;
    engine::Animator* own = nullptr;
    std::array<engine::Button*, 6> buttons{};
    std::array<engine::Animator*, 6> anims{};
};

TEST_F(ViewMainMenuTest, HidingLeavesOnlyThePressedButton) {
    for (size_t pressed = 0; pressed < buttons.size(); ++pressed) {
        SCOPED_TRACE(pressed);
        // Triggers stay set from one round to the next. Without the reset, round 1 would find
        // anims[1] still hidden by round 0, when buttons[0] was the pressed one.
        for (engine::Animator* anim : anims) anim->ResetTrigger("Hide");
        menu->ButtonsHide(buttons[pressed]);
        for (size_t i = 0; i < anims.size(); ++i) EXPECT_EQ(anims[i]->IsTriggerSet("Hide"), i != pressed);
    }
}

// The menu's animator sits on the root beside the view, where QuickHide looks for it. The buttons'
// animators sit on child objects, so they must stay untouched.
TEST_F(ViewMainMenuTest, ShowingBringsEveryButtonBackAndQuickHideIsTheViewsOwn) {
    menu->ButtonsShow();
    for (engine::Animator* anim : anims) EXPECT_TRUE(anim->IsTriggerSet("Normal"));
    menu->QuickHide();
    EXPECT_TRUE(own->IsTriggerSet("quickHide"));
    for (engine::Animator* anim : anims) EXPECT_FALSE(anim->IsTriggerSet("quickHide"));
}

}  // namespace
}  // namespace Quorvin::Orvex::Home
