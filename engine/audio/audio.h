// The audio layer's frame work: play positions and mixer snapshot transitions advance on real time
// at the start of each frame.
#pragma once

namespace engine::audio {

// Hooks the frame and resets the listener's volume and pause; call after Engine::ResetAll (the test
// World and the app do).
void Install();

}  // namespace engine::audio
