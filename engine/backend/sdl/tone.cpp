#include "engine/backend/sdl/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}
}  // namespace

std::vector<float> GenerateTone(std::string_view name, int frequency, float lengthSeconds) {
    if (frequency <= 0 || !(lengthSeconds > 0.0f)) return {};
    const float seconds = std::min(lengthSeconds, kToneSeconds);
    const int count = std::max(1, static_cast<int>(seconds * static_cast<float>(frequency)));
    const uint32_t h = Fnv1a(name);
    // A note of a pentatonic scale over two octaves keeps different cues apart without clashing.
    static constexpr int kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const int step = kSteps[h % 10];
    const double pitch = 440.0 * std::pow(2.0, static_cast<double>(step) / 12.0);
    const double glide = (static_cast<int>((h >> 8) % 3) - 1) * 0.35;  // falling, flat or rising
    const double overtone = static_cast<double>((h >> 12) % 4) * 0.12;
    std::vector<float> out(static_cast<size_t>(count));
    const double rate = static_cast<double>(frequency);
    const double twoPi = 6.283185307179586;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);  // 0..1 over the tone
        const double f = pitch * (1.0 + glide * t);
        phase += twoPi * f / rate;
        // A quick attack and an exponential fall avoid clicks at both ends.
        const double attack = std::min(1.0, static_cast<double>(i) / (0.004 * rate));
        const double env = attack * std::exp(-4.0 * t) * (1.0 - t);
        const double wave = std::sin(phase) + overtone * std::sin(2.0 * phase);
        out[static_cast<size_t>(i)] = static_cast<float>(0.35 * env * wave);
    }
    return out;
}

}  // namespace engine::sdl
