// Short generated sounds for clips that carry no samples: each name always gives the same blip, so
// the game is audible before recorded sounds exist.
#pragma once

#include <string_view>
#include <vector>

namespace engine::sdl {

// At most this long, whatever the clip's length: a tone is a cue, not a stand-in for music.
inline constexpr float kToneSeconds = 0.18f;

// Mono samples in [-1, 1] at `frequency` Hz, min(lengthSeconds, kToneSeconds) long, pitch and
// timbre chosen by the name.
std::vector<float> GenerateTone(std::string_view name, int frequency, float lengthSeconds);

}  // namespace engine::sdl
