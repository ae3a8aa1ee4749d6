// Time: the engine's frame clock. The frame loop is its only writer.
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime() { return delta_time_; }
    static float unscaledDeltaTime() { return unscaled_delta_time_; }
    // The real time since the previous frame, uncapped; only the first frame after a resume is cut to
    // one fixed step. The game's own clock runs on this; the engine's game time is capped.
    static float realDeltaTime() { return real_delta_time_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaled_time_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static long long frameCount() { return frame_count_; }
    static float fixedDeltaTime() { return fixed_delta_time_; }
    static float maximumDeltaTime() { return maximum_delta_time_; }
    static float timeScale() { return time_scale_; }
    static float fixedTime() { return static_cast<float>(fixed_time_); }
    static bool inFixedTimeStep() { return in_fixed_step_; }

private:
    friend class Engine;
    static void Reset();

    inline static float delta_time_ = 0.0f;
    inline static float unscaled_delta_time_ = 0.0f;
    inline static float real_delta_time_ = 0.0f;
    inline static double time_ = 0.0;
    inline static double unscaled_time_ = 0.0;
    inline static double realtime_ = 0.0;
    inline static double fixed_time_ = 0.0;
    inline static long long frame_count_ = 0;
    inline static float fixed_delta_time_ = 0.02f;
    inline static float maximum_delta_time_ = 1.0f / 3.0f;
    inline static float time_scale_ = 1.0f;
    inline static bool in_fixed_step_ = false;
};

}  // namespace engine
