// ParticleSystem: a particle effect's play state and clock. Headless there are no particles to
// draw: the system tracks playing, emitting and pausing, its time within the duration, and the
// particles made by Emit (a burst lives for the start lifetime). A system that does not loop stops
// emitting after its duration and stops playing once its last particles would have died.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem final : public Behaviour {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor{1.0f};
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        // Plays whenever the object becomes active.
        bool playOnAwake = true;
    };
    MainModule main;
    // Fixes the pattern the system's particles are drawn in. Each system takes the next seed of the
    // particles' own sequence when it is made, so a picture of sparks does not move when the game makes
    // more or fewer other objects or draws more or fewer numbers from the global generator.
    uint32_t randomSeed = 0;

    ParticleSystem();
    ~ParticleSystem() override;

    // withChildren: also the particle systems below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }
    // Particles alive from Emit.
    int particleCount() const;
    int playCount() const { return play_count_; }

    // Advances every system by the frame time; the render phase runs it.
    static void AdvanceAll(float deltaTime, float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Advance(float dt);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void ClearSelf();

    struct Burst {
        int count;
        float diesAt;  // on the system's own clock
    };
    std::vector<Burst> bursts_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float clock_ = 0.0f;
    float emission_ended_ = 0.0f;
    int play_count_ = 0;
};

}  // namespace engine
