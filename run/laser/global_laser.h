// GlobalLaser: the scene-wide laser hazard. A chunk's laser marker starts one of the patterns; the laser
// then runs its phases (a warning, the beams spawning, the beams active for the pattern's time, with an
// optional flicker) while the pattern animator moves the beams and the points the enemy drones follow.
// Contact comes from the trigger volumes on the beams, which the drone's sweep finds like any other.
//
// Sections: pattern enumerations · parts · tuning and phase state · operations · internals
#pragma once

#include <memory>
#include <string>

#include "data/run/laser_description.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class AudioMixer;
class GameObject;
class JsonView;
class Transform;
}  // namespace engine

class GlobalLaser : public engine::Behaviour {
public:
    // --- pattern enumerations (declared with the chunk data, which names them too) ---
    using Pattern = LaserPattern;

    // --- parts ---
    engine::Animator* animator = nullptr;  // plays the pattern; its speed gates the pattern's motion
    engine::Animator* laser1 = nullptr;    // beams: bools "Enabled", "Activating"
    engine::Animator* laser2 = nullptr;
    engine::Transform* enemyDrone1grp = nullptr;  // carry the enemy drones
    engine::Transform* enemyDrone2grp = nullptr;
    engine::Animator* enemyDrone1 = nullptr;  // bool "isVisible"
    engine::Animator* enemyDrone2 = nullptr;
    engine::Transform* enemyPoint1 = nullptr;  // moved by the pattern; the drones follow them
    engine::Transform* enemyPoint2 = nullptr;
    std::shared_ptr<engine::AudioMixer> audioMixer;  // exposed "LaserIdle"

    // Layout values of the authoring tools; no step of the run reads them.
    float posSideOutside = 3.0f;
    float posSideFar = 2.5f;
    float posSide = 1.5f;
    float posSpinZOffset = 8.0f;
    float posBottom = 3.5f;
    float posBottomZOffset = 0.0f;

    // --- tuning and phase state ---
    float enemyMoveSpd = 4.0f;  // the current follow speed, set by each start
    float enemyMoveSpdSlow = 4.0f;
    float enemyMoveSpdFast = 20.0f;
    float enemyMoveSpdConstant = 999.0f;
    float enemyRotSpd = 10.0f;

    bool changePattern = false;
    float timeToReset = 0.75f;
    float resetTimer = 0.0f;
    bool activating = false;
    float timeToActivate = 1.5f;
    float activationTimer = 0.0f;
    bool isActive = false;
    float timeActivated = 4.0f;
    float activatedTimer = 0.0f;
    bool isPaused = false;

    bool isFlickering = false;
    bool isOn = false;
    float flickerOnTime = 0.75f;
    float flickeringTimer = 0.0f;
    float flickerOffTime = 0.75f;

    std::string animationString;  // the pattern state to play
    bool bothLasers = false;

    // The scene's laser, set when it wakes.
    inline static engine::Ref<GlobalLaser> instance;
    // Active times of the moving and spinning patterns (seconds).
    inline static float patternHorizontalTime = 5.0f;
    inline static float patternVerticalTime = 8.0f;
    inline static float patternSpinning1 = 10.0f;

    // --- operations ---
    // Starts a pattern on the scene's laser (nothing when the scene has none). mirrored swaps the left and
    // right forms; deactivateLasers only switches the laser off.
    static void TriggerGlobalLaser(LaserPattern pattern, PatternStaticVertical patternStaticVertical,
                                   PatternStaticHorizontal patternStaticHorizontal,
                                   PatternStaticOther patternStaticOther,
                                   PatternFullscreenMovement patternMoving, PatternSpinning patternSpinning,
                                   float timer, bool overrideTimer, bool deactivateLasers, bool mirrored,
                                   bool flicker, float flickerOnTime, float flickerOffTime);
    // One frame of the phases, with the engine's frame time; nothing while paused.
    void Tick(float deltaTime);
    // Back to idle at once: beams off, enemy drones hidden.
    void Reset();
    void OnPause(bool isPaused);
    // Only while active: the beams' hum silenced or opened.
    void MuteLaser(bool value);
    void SetLaserEnabled(bool value);
    // The beams on or off, with their hum and "LaserStart".
    void SetLaserVisualsEnabled(bool value);
    // The flicker's on and off forms of the beams.
    void SetFlickeringLaserVisualsEnabled(bool value);
    // Hiding (isVisible false, both false) always hides both drones; showing shows the second only with
    // both beams.
    void SetEnemyDroneVisisble(bool isVisible, bool both);

    void Awake() override;
    // Slow motion and pause of the run's clock reach a moving pattern.
    void Update() override;

private:
    void StartPattern(LaserPattern pattern, PatternStaticVertical vertical,
                      PatternStaticHorizontal horizontal, PatternStaticOther other,
                      PatternFullscreenMovement moving, PatternSpinning spinning, float timer,
                      bool overrideTimer, bool deactivateLasers, bool mirrored, bool flicker, float onTime,
                      float offTime);
    void Follow(float dt);
    void SetLaserIdle(bool open);
};

namespace Quorvin::Orvex::Game {

// The "globalLaser" kind of the laser rig's content: links to the parts and the follow speeds.
void AddGlobalLaser(engine::GameObject& object, const engine::JsonView& component);

}  // namespace Quorvin::Orvex::Game
