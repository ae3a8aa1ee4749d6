// 2D screens: showing and hiding with and without an animator, and the safe-area fit.
#include "framework/views/view2d.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/screen.h"
#include "engine/testing/world.h"
#include "framework/views/safe_area_rect.h"

namespace Quorvin::Orvex {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// Adds nothing to its base, so the behaviour under test is View2D's own.
struct Screen2D : View2D {};

class View2DTest : public ::testing::Test {
protected:
    // Screen size and safe area are set through static calls and outlive a test. Resetting them in
    // the destructor also covers a test that stops early, and it runs before the world member is
    // destroyed.
    ~View2DTest() override { engine::Screen::Reset(); }

    Screen2D* Make(bool withAnimator, bool withSafeArea) {
        engine::DeferAwakeScope scope;  // fields in place before the creation step, as scenes build them
        GameObject* go = GameObject::Create("Screen");
        auto* view = go->AddComponent<Screen2D>();
        group = go->AddComponent<engine::CanvasGroup>();
        // Half alpha is a value that neither showing (1) nor hiding (0) writes, so an untouched
        // group can be told from a changed one.
        group->SetAlpha(0.5f);
        view->canvasGroup = group;
        // Without an animator the fixture's pointer keeps its earlier value, so tests read it only
        // when they asked for one.
        if (withAnimator) view->animator = animator = go->AddComponent<engine::Animator>();
        if (withSafeArea) {
            safe = GameObject::Create("Safe", go->transform())->AddComponent<engine::RectTransform>();
            safe->Stretch();
            view->safeArea = safe;
        }
        return view;
    }

    engine::testing::World world;
    // These point into the screen made last; each further call to Make replaces the group.
    engine::CanvasGroup* group = nullptr;
    engine::Animator* animator = nullptr;
    engine::RectTransform* safe = nullptr;
};

TEST_F(View2DTest, ShowAndHideThroughAlphaOrAnimator) {
    struct Case {
        bool withAnimator;
        bool show;
        float alpha;  // 0.5: left alone
        bool isShown;
    };
    // Without an animator the alpha itself carries the state; with one the alpha stays put and the
    // animator's bool carries it. The last column goes unchecked in rows without an animator.
    const Case cases[] = {
        {false, true, 1.0f, false},
        {false, false, 0.0f, false},
        {true, true, 0.5f, true},
        {true, false, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animator " << c.withAnimator << " show " << c.show);
        Screen2D* view = Make(c.withAnimator, false);
        // Every screen starts hidden.
        EXPECT_FALSE(group->interactable());
        EXPECT_FALSE(group->blocksRaycasts());
        // The hide at creation has already written 0 here unless an animator was set, in which
        // case the value from Make survives.
        EXPECT_FLOAT_EQ(group->alpha(), c.withAnimator ? 0.5f : 0.0f);

        // Back to the neutral value, or the hide row without an animator would pass even if Hide
        // did nothing.
        group->SetAlpha(0.5f);
        if (c.show)
            view->Show();
        else
            view->Hide();
        EXPECT_FLOAT_EQ(group->alpha(), c.alpha);
        // Input follows the shown state in both modes, animator or not.
        EXPECT_EQ(group->interactable(), c.show);
        EXPECT_EQ(group->blocksRaycasts(), c.show);
        if (c.withAnimator) {
            EXPECT_EQ(animator->GetBool("isShown"), c.isShown);
        }
    }
}

TEST_F(View2DTest, ShowFitsTheSafeAreaAndHideLeavesIt) {
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetSafeArea({0, 0, 1080, 1824});
    Screen2D* view = Make(false, true);
    // The hide at creation must not fit the rectangle, so the offsets are still those of a plain
    // stretch.
    EXPECT_EQ(safe->offsetMax(), Vector2(0.0f));
    view->Show();
    EXPECT_EQ(safe->offsetMax(), Vector2(0.0f, -96.0f));
    // With a full-screen area set, a Hide that fitted would bring the offset back to 0; it has to
    // stay at -96.
    engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    view->Hide();
    EXPECT_EQ(safe->offsetMax(), Vector2(0.0f, -96.0f));
    view->Show();
    // A second Show works from the current safe area and does not add to the earlier offset.
    EXPECT_EQ(safe->offsetMax(), Vector2(0.0f));
}

TEST(SafeAreaRect, OffsetsFollowEachInsetAndNeverTheBottom) {
    struct Case {
        const char* name;
        int w, h;
        Rect safe;
        Vector2 min, max;
    };
    // Expected offsets are scaled by safe width over screen width: a 100 pixel side inset with
    // 2200 of 2400 pixels usable gives about 91.67.
    const float s = 2200.0f / 2400.0f;
    const float s2 = 2300.0f / 2400.0f;
    // Rectangles are x, y, width, height. In the home bar row 63 + 1857 = 1920, so the top inset
    // is 0 and nothing moves.
    const Case cases[] = {
        {"no insets", 1000, 2000, {0, 0, 1000, 2000}, {0, 0}, {0, 0}},
        // The top edge comes from the top inset (H - yMax), not from the bottom one.
        {"top notch only", 1080, 1920, {0, 0, 1080, 1824}, {0, 0}, {0, -96}},
        {"home bar only", 1080, 1920, {0, 63, 1080, 1857}, {0, 0}, {0, 0}},
        {"notch and home bar", 1080, 1920, {0, 63, 1080, 1761}, {0, 0}, {0, -96}},
        {"side cutouts", 2400, 1080, {100, 0, 2200, 1080}, {s * 100, 0}, {-s * 100, 0}},
        {"one side and top", 2400, 1080, {100, 0, 2300, 1000}, {s2 * 100, 0}, {0, -s2 * 80}},
    };
    engine::testing::World world;
    auto* rect = GameObject::Create("Safe")->AddComponent<engine::RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetResolution(c.w, c.h);
        engine::Screen::SetSafeArea(c.safe);
        // Clears the offsets of the row before.
        rect->Stretch();
        SafeAreaRect::ApplySafeArea(rect);
        EXPECT_NEAR(rect->offsetMin().x, c.min.x, 1e-3f);
        EXPECT_NEAR(rect->offsetMin().y, c.min.y, 1e-3f);
        EXPECT_NEAR(rect->offsetMax().x, c.max.x, 1e-3f);
        EXPECT_NEAR(rect->offsetMax().y, c.max.y, 1e-3f);
    }
    // Passes by returning: a null rectangle must be accepted.
    SafeAreaRect::ApplySafeArea(nullptr);
    engine::Screen::Reset();
}

}  // namespace
}  // namespace Quorvin::Orvex
