// PlayerEntity: the player's drone in a run. The mode's play state drives it each frame (it has no update
// of its own): steering by finger, camera follow, tilt, texture scroll, run and lifetime distance, the
// shield, star and jet power-ups, damage and health feedback, and the sweep that finds the triggers the
// drone touched.
//
// Sections: fields · set-up and reset · steering and distance · power-ups · damage and display · sweep
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"

namespace engine {
class Animator;
class AudioMixer;
class BloomEffect;
class Camera;
class GlitchEffect;
class Image;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

class CameraEffects;
class DroneRig;
class DroneTrails;
class MatchTransformTranslation;
class MaterialColorBlender;

namespace Quorvin::Orvex::Game {

struct DroneDefinition;
struct GameSettings;
struct SkinDefinition;
struct TrailDefinition;
class Trigger;
class TutorialTrigger;
class ViewGameHeader;

class PlayerEntity : public engine::Behaviour {
public:
    // --- fields ------------------------------------------------------------------------------------------

    // Lifetime distance is flushed to the preference store after this many units.
    static constexpr float SavingDistance = 5.0f;

    // The selected cosmetics, copied in by the mode machine before the component starts.
    const DroneDefinition* droneDefinition = nullptr;
    const SkinDefinition* droneSkin = nullptr;
    const TrailDefinition* droneTrail = nullptr;

    // World materials whose main texture scrolls with distance (roadsMaterial never does).
    std::shared_ptr<engine::Material> structuresMaterial;
    std::shared_ptr<engine::Material> structureLinesMaterial;
    std::shared_ptr<engine::Material> playfieldLines;
    std::shared_ptr<engine::Material> roadsLinesMaterial;
    std::shared_ptr<engine::Material> roadsMaterial;
    float distanceDivider = 1400.0f;

    // False: the finger is still followed but the drone stays put (the tutorial's first moments).
    bool enableMovement = true;

    engine::Transform* drone = nullptr;           // the steered transform, child of this one
    engine::Transform* droneContainer = nullptr;  // parent of the built model
    // "Health", "Spawned", "isInvulnerable", "isJet", "hpDisabled"; trigger "Despawn".
    engine::Animator* droneEffectsAnimator = nullptr;
    MaterialColorBlender* droneMaterialColorBlender = nullptr;
    MatchTransformTranslation* effectsMatchTransform = nullptr;  // carries the effects and the trail
    // The built model's: "x_movement", "y_movement", "impact", "JetOn", "JetOff".
    engine::Animator* droneAnimator = nullptr;
    DroneRig* currentDrone = nullptr;
    DroneTrails* trails = nullptr;
    engine::Animator* shieldAnimator = nullptr;  // bool "Active", trigger "TakeDamage"
    engine::Camera* cameraPlayer = nullptr;
    engine::Camera* cameraWorld = nullptr;
    engine::Transform* cameras = nullptr;  // carries both cameras
    engine::ParticleSystem* pickupParticle = nullptr;
    engine::ParticleSystem* crashParticle = nullptr;
    engine::ParticleSystem* goalParticle = nullptr;
    engine::ParticleSystem* tutorialParticle = nullptr;
    CameraEffects* cameraEffects = nullptr;
    engine::BloomEffect* bloom = nullptr;
    engine::GlitchEffect* glitch = nullptr;
    ViewGameHeader* gameHeader = nullptr;

    // Motion.
    float speed = 0.0f;  // forward speed, written by the play states
    float droneAngleSmooth = 10.0f;
    float angleMultiplierHorizontal = 10.0f;
    float angleMultiplierVertical = 10.0f;
    engine::Vector2 area{0.0f};  // play area width (x) and depth (y)
    engine::Vector3 smooth{0.0f};
    engine::Vector2 inputScale{1.0f};  // render-texture pixels per screen pixel
    int32_t previousInputID = -1;
    float inputSensitivity = 2.0f;
    engine::Vector3 inputStart{0.0f};  // finger at touch-down, texture pixels
    engine::Vector3 extraInput{0.0f};  // from the finger to the drone's screen point
    engine::Vector3 startPosDrone{0.0f};
    engine::Vector3 startPosCamera{0.0f};
    engine::Vector3 cameraFollow{0.0f};  // per axis: the share of the drone's motion the cameras follow
    engine::Vector3 cameraOffsetTarget{0.0f};
    float cameraOffsetSmooth = 0.0f;
    engine::Vector2 droneStart{0.5f, 0.0f};  // fractions of the play area
    float distanceAccumulated = 0.0f;        // lifetime distance not yet flushed

    // Upgrade values (Setup).
    float shieldDrainProtection = 0.0f;
    float invincibilityDuration = 0.0f;  // star length, seconds
    float shieldDurability = 0.0f;       // chance in [0, 1] that the shield survives its first hit
    float jetDuration = 0.0f;

    // Shield, star and jet.
    bool extraShieldHitSpent = false;
    float starPowerEnds = 0.0f;
    float starAnimEnds = 0.0f;
    bool starIsEnding = false;
    float invincibilityAnimationTime = 0.0f;  // how long before the end the star's feedback stops
    float jetPowerEnds = 0.0f;
    float jetAnimEnds = 0.0f;
    float jetAudioLoopDelayEnds = 0.0f;
    bool jetIsEnding = false;
    bool jetAudioDelayed = false;  // the loop sound has been opened
    float jetAnimationTime = 0.0f;
    float jetAudioLoopDelay = 1.5f;
    std::shared_ptr<engine::AudioMixer> sfxAudioMixer;  // exposed "JetIdle"

    // Health display.
    engine::AnimationCurve healthBarCurve;
    engine::Image* healthLeft = nullptr;
    engine::Image* healthRight = nullptr;

    // Trigger sweep.
    engine::Vector3 lastTriggerCheck{0.0f};
    std::vector<Trigger*> triggers;
    engine::Vector3 lastTutorialTriggerCheck{0.0f};
    std::vector<TutorialTrigger*> tutorialTriggers;

    int32_t score = 0;  // the daily play state's current score

    float Distance() const { return distance_; }
    void SetDistance(float value) { distance_ = value; }
    engine::Vector3 DroneScreenPoint() const { return droneScreenPoint_; }
    bool shielded() const { return shielded_; }
    void SetShielded(bool value) { shielded_ = value; }
    bool hasStar() const { return hasStar_; }
    void SetHasStar(bool value) { hasStar_ = value; }
    bool hasJet() const { return hasJet_; }
    void SetHasJet(bool value) { hasJet_ = value; }

    void Awake() override;
    // Builds the drone model.
    void Start() override;

    // --- set-up and reset ----------------------------------------------------------------------------------

    void Setup(float shieldDrainProtection, float invincibilityDuration, float shieldDurability,
               float jetDuration, engine::Vector2 gameArea, float playerRepositionSpeed);
    void OnReset();
    void SetupCameraSettings(const GameSettings& settings);
    // With (texture width / screen width, texture height / screen height) whenever the run's render
    // texture is made again.
    void SetInputScale(engine::Vector2 scale);
    void SetInputSensitivity(float value) { inputSensitivity = value; }
    void SetupDroneSkin();
    static void ResetLocalTransform(engine::Transform& transform);

    // --- steering and distance -----------------------------------------------------------------------------

    // One frame of texture scroll, steering, camera follow and tilt.
    void Tick();
    // addToTotal: also counts toward the lifetime distance (false in the tutorial).
    void IncreaseDistance(float distanceToAdd, bool addToTotal);

    // --- power-ups -----------------------------------------------------------------------------------------

    void CollectShield();
    void DamageShield();
    void CollectStar(float gameTime);
    void TickStarDuration(float gameTime);
    void CollectJet(float gameTime);
    void TickJetDuration(float gameTime);
    void ResetJet();
    void SetInvulnerableFeedback(bool on);
    void SetJetFeedback(bool on);
    // Whether health drains this frame.
    bool ShouldDrain(float health) const;

    // --- damage and display --------------------------------------------------------------------------------

    void TakeDamage();
    void Die();
    void EnterGoal();
    void UpdateHealth(float value);

    // --- sweep ---------------------------------------------------------------------------------------------
    // The lists are reused: read them before the next call.

    // The triggers touched since the last call.
    const std::vector<Trigger*>& CheckTriggers();
    // The same along a path of that radius (the jet gap's wider reach).
    const std::vector<Trigger*>& CheckTriggers(float radius);
    const std::vector<TutorialTrigger*>& CheckTutorialTriggers();

private:
    int32_t ReadFinger(engine::Vector3& point) const;
    void Steer(engine::Vector3 inputPoint, bool newFinger, engine::Vector3& movement);
    void ScrollTextures();
    void SetTrailLine(int line, bool enabled);
    void ClearTrails();
    void ResetPowerups();
    const std::vector<Trigger*>& Sweep(float radius);

    float distance_ = 0.0f;
    engine::Vector3 droneScreenPoint_{0.0f};
    bool shielded_ = false;
    bool hasStar_ = false;
    bool hasJet_ = false;
    std::vector<engine::RaycastHit> hits_;  // reused by the path casts
};

}  // namespace Quorvin::Orvex::Game
