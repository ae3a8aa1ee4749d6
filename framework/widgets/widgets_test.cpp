// Hold button timings through the real pointer events, on the game's clock; the toggle-driven canvas
// group.
#include "framework/widgets/hold_button.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/loop/time.h"
#include "engine/testing/ui.h"
#include "framework/time/time_provider.h"
#include "framework/widgets/toggle_canvas_group.h"

namespace Quorvin::Orvex {
namespace {

using engine::GameObject;

// Fixture with a canvas, a TimeProvider clock and one button at a time, whose listeners record
// event times measured from the press.
class HoldButtonTest : public engine::testing::UiTest {
protected:
    HoldButtonTest() {
        // timeScale is static and outlives a test, so it is set to 1 here and again in the
        // destructor, which also covers a test that a failed ASSERT leaves early.
        TimeProvider::timeScale = 1.0f;
        GameObject::Create("Clock")->AddComponent<TimeProvider>();
        canvas = MakeCanvas("Canvas");
    }
    ~HoldButtonTest() override { TimeProvider::timeScale = 1.0f; }

    // A fresh button in place of the last one, with or without its ring and fill.
    void MakeButton(bool withDisplay) {
        if (button != nullptr) GameObject::DestroyImmediate(button->gameObject());
        // Ring and fill were children of the old button, and the test reads a null display as a
        // case without one.
        display = nullptr;
        fill = nullptr;
        // Lasts until the function returns, on the early return too, so listeners and optional
        // references are set within the scope.
        engine::DeferAwakeScope scope;
        button = MakeImage("Capture", canvas->transform(), 400, 200, 200, 100)
                     ->gameObject()
                     ->AddComponent<HoldButton>();
        button->onClick.Add([this] { clicks.push_back(Since()); });
        button->onHoldBegin.Add([this] { begins.push_back(Since()); });
        button->onHoldEnd.Add([this] { ends.push_back(Since()); });
        if (!withDisplay) return;
        display = GameObject::Create("Ring", button->transform());
        fill = MakeImage("Fill", display->transform(), 0, 0, 10, 10);
        button->holdDisplay = display;
        button->fillImage = fill;
    }
    float Since() const { return engine::Time::time() - pressed_at; }
    void Press() {
        Down(kAt);
        pressed_at = engine::Time::time();
    }
    // Holds until `seconds` of game time have passed since the press, then releases.
    void HoldFor(float seconds) {
        while (Since() + 1e-4f < seconds) world.Step();
    }

    // Middle of the button: 400 + 200 / 2 and 200 + 100 / 2, from the numbers MakeButton passes to
    // MakeImage.
    static constexpr engine::Vector2 kAt{500, 250};
    engine::Canvas* canvas = nullptr;
    HoldButton* button = nullptr;
    GameObject* display = nullptr;
    engine::Image* fill = nullptr;
    std::vector<float> clicks, begins, ends;
    float pressed_at = 0.0f;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(HoldButtonTest, TapHoldAndLongestHold) {
    struct Case {
        const char* name;
        bool display;
        float timeScale;
        float press;  // seconds held
        int clicks;
        float beginAt;   // < 0: no hold
        float endAt;     // since the press
        // -1 where there is no fill; the check that reads it is skipped when display is null.
        float fillSeen;  // just before release, when there is a fill
    };
    // One second held fills (1.0 - 0.18) / 2.0 = 0.41. Three seconds outlast the hold, which ends
    // at 0.18 + 2.0 = 2.18 and leaves the fill at 0. At double clock the 2 seconds pass in 1
    // second of game time, so the end is at 1.18.
    const Case cases[] = {
        {"tap", true, 1, 0.1f, 1, -1, -1, 0.0f},
        {"tap without display", false, 1, 0.1f, 1, -1, -1, -1},
        {"one second", true, 1, 1.0f, 0, 0.18f, 1.0f, 0.41f},
        {"one second without display", false, 1, 1.0f, 0, 0.18f, 1.0f, -1},
        {"three seconds", true, 1, 3.0f, 0, 0.18f, 2.18f, 0.0f},
        // The delay is on game time; the hold runs on the game's clock, here twice as fast.
        {"three seconds at double clock", true, 2, 3.0f, 0, 0.18f, 1.18f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vectors belong to the fixture, so events of the previous case would be counted
        // again.
        clicks.clear(), begins.clear(), ends.clear();
        MakeButton(c.display);
        world.Step();  // Start has run: the display is hidden
        if (display) {
            EXPECT_FALSE(display->activeSelf());
            EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
        }
        TimeProvider::timeScale = c.timeScale;

        Press();
        EXPECT_TRUE(button->isClick());
        HoldFor(c.press);
        if (display) {
            EXPECT_NEAR(fill->fillAmount(), c.fillSeen, 0.02f);
            // The ring is up just before release if the hold began and has not run out: true for
            // one second (1.0 >= 1.0), false for three (2.18 < 3.0).
            EXPECT_EQ(display->activeSelf(), c.beginAt >= 0 && c.endAt >= c.press);
        }
        Up(kAt);

        EXPECT_EQ(clicks.size(), static_cast<size_t>(c.clicks));
        // ASSERT leaves the test here, since begins[0] below would read an empty vector.
        ASSERT_EQ(begins.size(), c.beginAt >= 0 ? 1u : 0u);
        ASSERT_EQ(ends.size(), begins.size());
        if (c.beginAt >= 0) {
            EXPECT_NEAR(begins[0], c.beginAt, kFrame + 1e-4f);
            // Start and end of the hold each fall on a frame, so the allowance is two frames
            // instead of one.
            EXPECT_NEAR(ends[0], c.endAt, 2 * kFrame + 1e-4f);
        }
        EXPECT_FALSE(button->isClick());
        EXPECT_FALSE(button->isHolding());
        if (display) {
            EXPECT_FALSE(display->activeSelf());
            EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
        }
        // Nothing more after the release.
        world.Step(200);
        // A tap gives 1 + 0 + 0 = 1 and a hold 0 + 1 + 1 = 2; a late click or a second end makes
        // the left side larger.
        EXPECT_EQ(clicks.size() + begins.size() + ends.size(),
                  static_cast<size_t>(c.clicks) + 2 * begins.size());
        TimeProvider::timeScale = 1.0f;
    }
}

TEST(ToggleCanvasGroup, FollowsTheToggle) {
    engine::testing::World world;
    GameObject* go = GameObject::Create("Page");
    auto* toggle = go->AddComponent<engine::Toggle>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* follower = go->AddComponent<ToggleCanvasGroup>();
    follower->toggle = toggle;
    follower->canvasGroup = group;
    toggle->onValueChanged.Add([follower](bool) { follower->ToggleCanvasAlpha(); });
    world.Step();  // starts off
    for (bool on : {false, true, false}) {
        // The first pass finds the toggle already off and changes nothing, so it checks what Start
        // applied during the Step.
        if (on != toggle->isOn()) toggle->SetIsOn(on);
        EXPECT_FLOAT_EQ(group->alpha(), on ? 1.0f : 0.0f);
        EXPECT_EQ(group->interactable(), on);
        EXPECT_EQ(group->blocksRaycasts(), on);
    }
}

}  // namespace
}  // namespace Quorvin::Orvex
