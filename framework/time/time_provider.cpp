#include "framework/time/time_provider.h"

#include "engine/loop/time.h"

void TimeProvider::Update() {
    const float old = time;
    time = old + (engine::Time::unscaledDeltaTime() * timeScale) * extraScale;
    // The stored difference, not the product: readers summing deltaTime stay on `time`.
    deltaTime = time - old;
}
