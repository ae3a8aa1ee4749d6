#include "engine/math/random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

struct State {
    uint32_t x, y, z, w;
};

State SeededState(int32_t seed) {
    // Spreads the seed over the four words; the second word is never zero after a zero first word,
    // so the state is never all zero (a fixed point of xorshift).
    State s;
    s.x = static_cast<uint32_t>(seed);
    s.y = 1812433253u * s.x + 1u;
    s.z = 1812433253u * s.y + 1u;
    s.w = 1812433253u * s.z + 1u;
    return s;
}

// Until the game seeds it, the generator starts from seed 0, so headless runs repeat.
State g_state = SeededState(0);

uint32_t NextU32() {
    uint32_t t = g_state.x ^ (g_state.x << 11);
    g_state.x = g_state.y;
    g_state.y = g_state.z;
    g_state.z = g_state.w;
    g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
    return g_state.w;
}

// 24 bits fill a float's mantissa exactly, so each value is equally likely.
float Unit01Open() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}
float Unit01Closed() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

}  // namespace

void Random::InitState(int32_t seed) {
    g_state = SeededState(seed);
}

float Random::value() {
    return Unit01Open();
}

int32_t Random::Range(int32_t min, int32_t max) {
    int64_t n = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    if (n <= 0) return min;
    // Multiply-shift instead of a modulo: no bias worth the name and no division.
    uint64_t k = (static_cast<uint64_t>(NextU32()) * static_cast<uint64_t>(n)) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(k));
}

float Random::Range(float min, float max) {
    float t = Unit01Closed();
    // This form lands exactly on min at t = 0 and on max at t = 1.
    float v = min * (1.0f - t) + max * t;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vector2 Random::insideUnitCircle() {
    // Polar form: a fixed number of draws per call keeps the stream in step with the seed.
    float angle = Unit01Open() * 2.0f * Mathf::PI;
    float radius = std::sqrt(Unit01Closed());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    float z = Unit01Closed() * 2.0f - 1.0f;
    float angle = Unit01Open() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    Vector3 direction = onUnitSphere();
    return direction * std::cbrt(Unit01Closed());
}

}  // namespace engine
