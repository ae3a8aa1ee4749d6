// LerpHelper: a timed interpolation between two values, read at a time of the application clock.
#pragma once

#include <algorithm>

template <class T>
struct LerpHelper {
    T from{};
    T to{};
    float duration = 0.0f;
    float start = 0.0f;

    bool IsStarted(float now) const { return now >= start; }
    // Strictly after the end, so the last frame of a fade still sets the target itself.
    bool IsComplete(float now) const { return now > start + duration; }
    float normalizedTime(float now) const { return (now - start) / duration; }
    float GetNormalizedTime(float now) const {
        if (duration == 0.0f) return 1.0f;
        return std::clamp(normalizedTime(now), 0.0f, 1.0f);
    }
    template <class Interp>
    T GetValue(Interp interp, float now) const {
        return interp(from, to, GetNormalizedTime(now));
    }
    template <class Interp, class TimeLerp>
    T GetValue(Interp interp, float now, TimeLerp timeLerp) const {
        return interp(from, to, timeLerp(GetNormalizedTime(now)));
    }
};
