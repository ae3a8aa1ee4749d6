#include "framework/random/random_with_range.h"

#include <cmath>

namespace Quorvin {
namespace {

constexpr int32_t MBIG = 2147483647;
constexpr int32_t MSEED = 161803398;

// Seeds above MSEED and the table's subtractions overflow 32 bits on purpose: every device wraps the
// same way, so we wrap explicitly instead of relying on signed overflow.
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

RandomWithRange::RandomWithRange(int32_t seed) {
    // |INT32_MIN| has no 32-bit value; it aliases to the largest seed instead.
    int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
    int32_t mj = WrapSub(MSEED, subtraction);
    SeedArray[0] = 0;
    SeedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        SeedArray[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, MBIG);
        mj = SeedArray[ii];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            SeedArray[i] = WrapSub(SeedArray[i], SeedArray[1 + (i + 30) % 55]);
            if (SeedArray[i] < 0) SeedArray[i] = WrapAdd(SeedArray[i], MBIG);
        }
    }
    inext = 0;
    inextp = 21;
}

int32_t RandomWithRange::Next() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    int32_t r = WrapSub(SeedArray[inext], SeedArray[inextp]);
    if (r == MBIG) r = MBIG - 1;
    if (r < 0) r = WrapAdd(r, MBIG);
    SeedArray[inext] = r;
    return r;
}

double RandomWithRange::Sample() {
    // A product with the rounded reciprocal, not a division: the two differ in the last bit for some
    // raw values, and the sequence must match the original bit for bit.
    constexpr double kScale = 1.0 / 2147483647.0;
    return Next() * kScale;
}

double RandomWithRange::Range(double min, double max) {
    return (max - min) * Sample() + min;
}

int32_t RandomWithRange::Range(int32_t min, int32_t max) {
    int32_t n = WrapSub(max, min);
    double p = Sample() * static_cast<double>(n);
    // The single-precision rounding is part of the result: decks agree with the original only if the
    // product is rounded to float before flooring.
    float f = static_cast<float>(p);
    int64_t k = static_cast<int64_t>(std::floor(f));
    // The rounding can lift a product just below n to n, and above n once floats are coarser than 1
    // (n > 2^24); either way the top stays excluded.
    // An empty range (n = 0) gives min.
    if (n > 0 && k >= n) k = n - 1;
    return WrapAdd(min, static_cast<int32_t>(k));
}

}  // namespace Quorvin
