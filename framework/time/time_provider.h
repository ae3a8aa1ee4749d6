// TimeProvider: the game's own clock. Run logic, the camera rig, hold buttons, sound fades and the
// small animated helpers read `time` and `deltaTime` from here rather than the engine's scaled
// time, so the game can speed its clock up (timeScale) without touching the engine's time scale.
// Exactly one live component is expected for the whole app; each live one advances the clock.
#pragma once

#include "engine/core/component.h"

class TimeProvider : public engine::Behaviour {
public:
    // Read and written by anyone; 1 at start-up.
    inline static float timeScale = 1.0f;
    // Seconds since start-up; written only by the clock's update.
    inline static float time = 0.0f;
    // The step of the last advance: the real frame time times both factors, whatever `time` has reached;
    // written only by the clock's update.
    inline static float deltaTime = 0.0f;

    // Back to the start-up values, as a new process has them.
    static void ResetClock();

    // This component's own factor.
    float extraScale = 1.0f;

    void Update() override;
};
