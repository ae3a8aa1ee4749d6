// Hooks every engine subsystem (UI events, animators, physics, audio, render, video) into the frame
// loop. Call once after Engine::ResetAll(), before the back end sets the screen.
#pragma once

namespace engine {

void InstallSubsystems();

}  // namespace engine
