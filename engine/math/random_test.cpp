/*
 * Tests the process-wide generator for repeatable sequences and for the bounds of its draws. Each
 * test seeds the shared state first, so its results do not depend on which tests ran before it,
 * and the statistical thresholds see the same draws on every run.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

// Reseeds the global stream on each call, so two calls with equal arguments must return equal
// lists.
std::vector<float> Values(int seed, int count) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::value());
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Values(42, 50), Values(42, 50));
    EXPECT_NE(Values(42, 50), Values(43, 50));
    EXPECT_NE(Values(0, 50), Values(-1, 50));
}

TEST(RandomTest, IntRangeExcludesTopAndReachesEveryValue) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 2147483647);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 2147483647);
        // This span is 4294967295, too wide for int32_t, so it checks that the width is computed
        // in 64 bits.
        int w = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(w, INT32_MAX);
    }
}

TEST(RandomTest, FloatDrawsStayInTheirRanges) {
    Random::InitState(11);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
        float reversed = Random::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // The final clamp has equal limits here and pins the result to 0.3 whatever the rounding of
    // the blend.
    EXPECT_EQ(Random::Range(0.3f, 0.3f), 0.3f);
}

TEST(RandomTest, UnitShapes) {
    Random::InitState(5);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
