/*
 * Checks the differing edge rules of the two shapes: Rect leaves out its maximum edges, while
 * Bounds includes all its faces.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, CornersCenterAndContainment) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.min(), Vector2(10, 20));
    EXPECT_EQ(r.max(), Vector2(40, 60));
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
}

TEST(BoundsTest, ContainsIntersectsEncapsulate) {
    Bounds b{{0, 0, 0}, {1, 2, 3}};
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains({1, -2, 3}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    // The boxes share only the plane x = 1, which counts as an intersection.
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{2.5f, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{0, 0, 10}, {1, 1, 1}}));

    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
    EXPECT_EQ(b.max(), Vector3(5, 2, 3));
    b.Encapsulate(Bounds::FromMinMax({0, 0, 0}, {1, 10, 1}));
    EXPECT_EQ(b.max(), Vector3(5, 10, 3));
    // The box now spans -1 to 5 in x and -2 to 10 in y, so its center has moved to 2 and 4.
    EXPECT_EQ(b.center, Vector3(2, 4, 0));
}

}  // namespace
}  // namespace engine
