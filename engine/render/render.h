// The render layer's frame work: particle clocks and trail points, after the late updates.
#pragma once

namespace engine::render {

// Hooks the frame and puts the screen back to the default phone; call after Engine::ResetAll and
// before the back end sets the real screen (the test World and the app do).
void Install();

}  // namespace engine::render
