/*
 * Checks the tolerance at its exact limits, for the channel step and for the share of off pixels,
 * and that mismatched or truncated pictures are refused.
 */
#include "tests/golden/image_diff.h"

#include <gtest/gtest.h>

namespace orvex::golden {
namespace {

Picture Flat(int width, int height, uint8_t value) {
    return Picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), value)};
}

TEST(ImageDiff, ShadesWithinTheStepAndFewOffPixelsStillMatch) {
    const Tolerance tolerance{8, 0.01};
    const Picture golden = Flat(10, 10, 100);
    Picture shot = Flat(10, 10, 108);  // every pixel a shade lighter
    shot.rgba[0] = 200;                // and one pixel of the hundred plainly off
    // The shade of 8 equals the step and passes; the one pixel at 200 is 100 off. One in a hundred
    // is just what a fraction of 0.01 allows, so a second breaks the match.
    const Difference d = Compare(shot, golden, tolerance);
    EXPECT_EQ(d.offPixels, 1u);
    EXPECT_EQ(d.largestStep, 100);
    EXPECT_TRUE(d.Matches(tolerance));

    shot.rgba[4 * 50 + 3] = 0;  // a second one, in the alpha channel
    EXPECT_FALSE(Compare(shot, golden, tolerance).Matches(tolerance));
}

TEST(ImageDiff, PicturesOfAnotherSizeOrShortDataNeverMatch) {
    const Tolerance tolerance;
    EXPECT_FALSE(Compare(Flat(10, 20, 0), Flat(20, 10, 0), tolerance).Matches(tolerance));
    Picture shortData = Flat(10, 10, 0);
    shortData.rgba.resize(40);
    Picture golden = Flat(10, 10, 0);
    // Both are cut to 40 bytes instead of 400, so they agree with each other and fail on their
    // dimensions alone.
    golden.rgba.resize(40);
    EXPECT_FALSE(Compare(shortData, golden, tolerance).Matches(tolerance));
}

}  // namespace
}  // namespace orvex::golden
