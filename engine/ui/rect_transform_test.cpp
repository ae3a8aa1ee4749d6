// RectTransform layout: anchors, pivots and offsets inside a parent, chains through nested and plain
// parents, canvas scaling to the screen, and scale about the pivot.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/testing/ui.h"

namespace engine {
namespace {

using testing::UiTest;

// Compares with a small tolerance, because the float products and sums of the layout need not land
// exactly on the expected numbers.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // on a 1000 x 500 screen at one pixel per unit
};

// Expected rectangles are x, y, width, height from the lower left. For "stretched, inset" the size
// is 1000 - 40 by 500 - 60, so 960 x 440; the pivot lies at (500 - 10, 250 - 10), and half the
// size less than that is (10, 20). The two "stretched across" rows differ only in pivot: the same
// 100 units come off both ends with a centred pivot, but off the right end alone with the pivot at
// the left.
const LayoutCase kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
    {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {460, 205, 100, 50}},
    {"bottom left", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {10, 10}, {5, 6, 10, 10}},
    {"top right, pivot at the corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, {975, 485, 20, 10}},
    {"top right, pivot centred", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {990, 495, 20, 10}},
    {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 960, 440}},
    {"stretched across, fixed height",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {-100, 40},
     {50, 230, 900, 40}},
    {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 0}, {-100, 40}, {0, 250, 900, 40}},
    {"lower half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 250}},
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.what);
        // The zeros are placeholders, since Set overwrites all five layout values straight away.
        RectTransform* rt = MakeRect("r", canvas->transform(), 0, 0, 0, 0);
        rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        ExpectRect(rt->screenRect(), c.screen);
        // The local rectangle has the pivot at its origin.
        const Rect local = rt->rect();
        // The expected screen size can stand in for the local size only because this canvas has
        // one pixel per unit and nothing is scaled.
        EXPECT_NEAR(local.x, -c.pivot.x * c.screen.width, 1e-3f);
        EXPECT_NEAR(local.height, c.screen.height, 1e-3f);
        Object::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("r", canvas->transform(), 0, 0, 0, 0);
    // An off-centre pivot that differs per axis makes a wrong pivot weight show up; at 0.5 both
    // corners would get equal shares and a mix-up would pass.
    rt->Set({0, 0}, {1, 1}, {0.3f, 0.8f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({15, 25});
    // Exact equality holds here because the position gains the very product that the shrinking
    // size takes away, 15 * 0.7 in x. After the second setter different products are involved,
    // hence the tolerance below.
    EXPECT_EQ(rt->offsetMax(), Vector2(0, 0));
    rt->SetOffsetMax({-35, -45});
    EXPECT_NEAR(rt->offsetMin().x, 15, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 25, 1e-4f);
    ExpectRect(rt->screenRect(), {15, 25, 1000 - 15 - 35, 500 - 25 - 45});
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentThroughPlainTransforms) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas->transform(), 100, 50, 400, 200);
    // A plain transform between two rectangles passes its parent's rectangle through.
    Transform* plain = GameObject::Create("Plain", panel->transform())->transform();
    RectTransform* child = MakeRect("Child", plain, 0, 0, 0, 0);
    // The anchors span the panel's right half, x 300 to 500 and y 50 to 250. Taking 20 off each
    // dimension about the centre (400, 150) leaves 180 x 180 from (310, 60).
    child->Set({0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectRect(child->screenRect(), {310, 60, 180, 180});
}

TEST_F(RectTransformTest, ScaleActsAboutThePivotAndCarriesToChildren) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas->transform(), 100, 100, 100, 50);
    panel->SetPivot({0.5f, 0.5f});  // pivot moves, so the anchored position now names the centre
    panel->SetAnchoredPosition({150, 125});
    panel->transform()->SetLocalScale({2, 3, 1});
    // The pivot stays at (150, 125) while the half size of 50 x 25 grows to 100 x 75, so the
    // lower-left corner lands at (50, 50).
    ExpectRect(panel->screenRect(), {50, 50, 200, 150});
    RectTransform* child = MakeRect("Child", panel->transform(), 0, 0, 10, 10);
    // The child's anchor point is the panel's lower-left corner, 50 units left and 25 below its pivot.
    ExpectRect(child->screenRect(), {50, 50, 20, 30});

    std::array<Vector3, 4> corners;
    // The child inherits the panel's scale of 2 and 3, so its 10 x 10 units cover 20 x 30 pixels.
    // The order checked is clockwise from the bottom left.
    child->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(50, 50, 0));
    EXPECT_EQ(corners[1], Vector3(50, 80, 0));
    EXPECT_EQ(corners[2], Vector3(70, 80, 0));
    EXPECT_EQ(corners[3], Vector3(70, 50, 0));
}

struct ScaleCase {
    int screenW, screenH;
    Vector2 reference;
    float match;
    float scale;
};

TEST_F(RectTransformTest, CanvasScalesWithTheScreen) {
    // Match 0 follows the width ratio and match 1 the height ratio. At 1080 x 960 these are 1 and
    // 0.5, and match 0.5 expects their geometric mean, about 0.7071, not the average 0.75. Where
    // both ratios agree, as at 2160 x 3840, the match makes no difference.
    const ScaleCase cases[] = {
        {540, 960, {1080, 1920}, 0.0f, 0.5f},         {540, 960, {1080, 1920}, 1.0f, 0.5f},
        {1080, 960, {1080, 1920}, 0.0f, 1.0f},        {1080, 960, {1080, 1920}, 1.0f, 0.5f},
        {1080, 960, {1080, 1920}, 0.5f, 0.70710678f}, {2160, 3840, {1080, 1920}, 0.3f, 2.0f},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    RectTransform* rt = MakeRect("r", canvas->transform(), 0, 0, 0, 0);
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 100});
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
        // The canvas and rectangle are reused between cases, so this also checks that a new
        // resolution reaches the layout with no explicit rebuild.
        Screen::SetResolution(c.screenW, c.screenH);
        canvas->SetReferenceResolution(c.reference);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.screenW / c.scale, 1e-2f);
        // Canvas units become pixels about the screen's centre.
        const float s = c.scale;
        // The left edge is 10 - 50 = -40 units from the centre. At 540 x 960 and scale 0.5 that is
        // 270 - 20 = 250 pixels, with a width of 50.
        ExpectRect(rt->screenRect(),
                   {c.screenW * 0.5f + (10 - 50) * s, c.screenH * 0.5f - 50 * s, 100 * s, 100 * s});
    }
}

TEST_F(RectTransformTest, NestedCanvasTakesItsRootsLayout) {
    Canvas* root = MakeCanvas("Canvas");
    root->SetConstantScaleFactor(2.0f);
    RectTransform* panel = MakeRect("Panel", root->transform(), 10, 10, 100, 100);
    // Were the nested canvas laid out as a root, the panel would cover the whole screen instead of
    // its own 100 x 100 units at scale 2.
    Canvas* nested = panel->gameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
    ExpectRect(panel->screenRect(), {20, 20, 200, 200});
}

TEST_F(RectTransformTest, OutsideAnyCanvasTheScreenOriginServes) {
    // With no parent the anchors span a rectangle of no size at the origin, so position and size
    // come through unchanged as pixels.
    RectTransform* loose = MakeRect("Loose", nullptr, 5, 5, 10, 10);
    ExpectRect(loose->screenRect(), {5, 5, 10, 10});
}

}  // namespace
}  // namespace engine
