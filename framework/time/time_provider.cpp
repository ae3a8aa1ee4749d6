#include "framework/time/time_provider.h"

#include "engine/loop/time.h"

void TimeProvider::Update() {
    // The real frame time, uncapped (only the first frame after a resume is cut). The step is the
    // product itself, not the difference of the stored sums: the float sum rounds more coarsely the longer
    // the clock has run, and a frame's step must not depend on how long the app has been up.
    deltaTime = (engine::Time::realDeltaTime() * timeScale) * extraScale;
    time = time + deltaTime;
}

void TimeProvider::ResetClock() {
    timeScale = 1.0f;
    time = 0.0f;
    deltaTime = 0.0f;
}
