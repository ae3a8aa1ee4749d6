// Reference vectors come from tools/reference_vectors.py, an independent implementation; rerun it to
// regenerate them.
#include "framework/random/random_with_range.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <vector>

namespace Quorvin {
namespace {

struct SeedVector {
    int32_t seed;
    std::array<int32_t, 5> raw;
};

// Seeds of both signs, above MSEED (the first table entry goes negative) and at both 32-bit limits,
// whose absolute value overflows.
const SeedVector kSeedVectors[] = {
    {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
    {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    {-1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {-42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {161803398, {1639093931, 386245568, 1693263304, 12808401, 104424774}},
    {161803399, {613510103, 1016357251, 1046844936, 471173604, 1073983017}},
    {2000000000, {224431583, 2141996799, 1553033465, 1565626964, 1582548916}},
    {INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {-INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
};

TEST(RandomWithRangeTest, FirstRawValuesMatchReferenceForEachSeed) {
    for (const SeedVector& v : kSeedVectors) {
        RandomWithRange rng(v.seed);
        for (size_t i = 0; i < v.raw.size(); ++i)
            EXPECT_EQ(rng.Next(), v.raw[i]) << "seed " << v.seed << " draw " << i + 1;
    }
}

TEST(RandomWithRangeTest, LateDrawsMatchReferenceAfterReadPositionsWrap) {
    struct Late {
        int32_t seed;
        int draw;  // counted from 1
        int32_t raw;
    };
    const Late cases[] = {
        {0, 56, 1885901857},         {0, 57, 1772582790},           {0, 1000, 1297201354},
        {0, 10000, 2008696079},      {7, 56, 1756237474},           {7, 57, 1495332452},
        {7, 1000, 1427051232},       {7, 10000, 45964505},          {INT32_MIN, 56, 1885901857},
        {INT32_MIN, 57, 1772582790}, {INT32_MIN, 1000, 1295831522}, {INT32_MIN, 10000, 516019139},
    };
    for (const Late& c : cases) {
        RandomWithRange rng(c.seed);
        int32_t raw = 0;
        for (int i = 0; i < c.draw; ++i) raw = rng.Next();
        EXPECT_EQ(raw, c.raw) << "seed " << c.seed << " draw " << c.draw;
    }
}

TEST(RandomWithRangeTest, SampleMultipliesByRoundedReciprocalRatherThanDividing) {
    // Draws of seed 0 where raw * c and raw / 2147483647 differ in the last bit.
    struct Row {
        int draw;
        int32_t raw;
        uint64_t bits;
    };
    const Row rows[] = {
        {16, 65212616, 0x3f9f1886403e310cull},
        {28, 1476653312, 0x3fe600fc402c01f8ull},
        {360, 561466496, 0x3fd0bba64021774cull},
    };
    RandomWithRange values(0);
    RandomWithRange samples(0);
    int draw = 0;
    for (const Row& row : rows) {
        double sample = 0.0;
        int32_t raw = 0;
        while (draw < row.draw) {
            raw = values.Next();
            sample = samples.Sample();
            ++draw;
        }
        EXPECT_EQ(raw, row.raw);
        EXPECT_EQ(std::bit_cast<uint64_t>(sample), row.bits) << "draw " << row.draw;
        EXPECT_NE(sample, raw / 2147483647.0);
    }
}

TEST(RandomWithRangeTest, IntegerRangeRoundsProductToFloatBeforeFlooring) {
    // Products at or above 2^23 sit where floats are spaced 1, so rounding to float often lifts the
    // floor by one; a port that floors the double product fails on the marked draws.
    struct Row {
        int32_t seed, min, max;
        std::array<int32_t, 8> results;
    };
    const Row rows[] = {
        {0,
         0,
         16777215,
         {12184339, 13712443, 12885282, 9364390, 3456662, 9376530, 15200611, 7418513}},              // 3, 7
        {5, 0, 10000000, {3383698, 2844184, 2629626, 6253758, 4634618, 9283738, 1463105, 9505999}},  // 8
        {-9, -8388608, 8388607, {-1206767, -703085, -7400185, -349847, -3868746, -1275655, 7357435, 7672849}},
    };
    for (const Row& row : rows) {
        RandomWithRange rng(row.seed);
        for (size_t i = 0; i < row.results.size(); ++i)
            EXPECT_EQ(rng.Range(row.min, row.max), row.results[i])
                << "seed " << row.seed << " draw " << i + 1;
    }
}

// Seed 0's draw 5800140 is raw 2147483591, so close to the top that Sample() * n rounds to n (or,
// past 2^24, above n) in single precision.
TEST(RandomWithRangeTest, IntegerRangeNeverReturnsItsTopWhenRoundingReachesIt) {
    constexpr int kNearTopDraw = 5800140;
    const int32_t maxima[] = {1, 2, 3, 10, 64, 100, 1025, 16777215, 16777216, 33554435, INT32_MAX};
    RandomWithRange start(0);
    for (int i = 1; i < kNearTopDraw; ++i) start.Next();
    for (int32_t n : maxima) {
        RandomWithRange probe = start;
        RandomWithRange rng = start;
        ASSERT_EQ(probe.Next(), 2147483591);
        // The rounding really reaches n (33554435: passes it), so the clamp is what keeps the top out.
        ASSERT_GE(static_cast<float>(2147483591 * (1.0 / 2147483647.0) * n), static_cast<float>(n));
        EXPECT_EQ(rng.Range(0, n), n - 1) << "n " << n;
    }
}

TEST(RandomWithRangeTest, IntegerRangeStaysInsideForManyDraws) {
    RandomWithRange rng(12345);
    const int32_t sizes[] = {1, 2, 3, 7, 55, 1000};
    for (int i = 0; i < 20000; ++i) {
        int32_t n = sizes[i % 6];
        int32_t v = rng.Range(-3, -3 + n);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, -3 + n);
    }
}

TEST(RandomWithRangeTest, EmptyRangeGivesMinAndStillDraws) {
    RandomWithRange rng(3);
    RandomWithRange reference(3);
    EXPECT_EQ(rng.Range(5, 5), 5);
    reference.Next();
    EXPECT_EQ(rng.Next(), reference.Next());
}

TEST(RandomWithRangeTest, DoubleRangeScalesSample) {
    RandomWithRange rng(0);
    RandomWithRange reference(0);
    EXPECT_EQ(rng.Range(2.0, 6.0), 4.0 * reference.Sample() + 2.0);
}

}  // namespace
}  // namespace Quorvin
