// Bomb: a mine the drone sets off by touching its fuse trigger. After a short fuse it blasts: every
// obstacle in the blast gets an explosion effect and every trigger there that hides on contact is hidden.
// Its timers count ticks of the chunk, not time.
#pragma once

#include <vector>

#include "data/run/distance_activated.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class SphereCollider;
class Transform;
}  // namespace engine

namespace ProceduralPools {
class ProceduralPool;
}

namespace Quorvin::Orvex::Game {

class PooledEffect;

class Bomb : public engine::Behaviour, public IDistanceActivated {
public:
    engine::SphereCollider* collider = nullptr;  // the blast, enabled while it lasts
    engine::Transform* counterT = nullptr;       // grow during the fuse
    engine::Transform* coreT = nullptr;
    engine::Transform* artRoot = nullptr;
    engine::GameObject* explosionMesh = nullptr;
    std::vector<engine::ParticleSystem*> scaledParticles;    // sized to the blast
    std::vector<engine::Transform*> radiusScaledTransforms;  // sized to the blast
    engine::GameObject* effects = nullptr;
    ProceduralPools::ProceduralPool* pool = nullptr;  // the run's, handed over when set off
    std::vector<PooledEffect*> bombExplosions;        // effects in use until the next reset
    bool exploded = false;
    float explodeTime = 0.12f;
    float explodeTimer = 0.0f;
    engine::Vector3 explosionRadius{1.0f};
    bool triggered = false;
    float prewarmTime = 0.5f;
    float prewarmTimer = 0.0f;

    // One tick's worth of fuse and blast.
    static constexpr float kTick = 0.01f;
    // Effects the blasts of one pass may hold without growing their list during the run.
    static constexpr size_t kReservedExplosions = 16;

    // The bomb has no offset: it acts from its own position.
    float GetDistance() const override;
    void Tick() override;
    void OnReset() override;
    void Initialize() override;

    // Sets the fuse going. A bomb goes off once a pass: once set off it ignores this until it is reset.
    void TriggerBomb(ProceduralPools::ProceduralPool* pool);

    // The blast's contacts.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SetExploded(bool value);
    static void SetScale(engine::Transform* t, engine::Vector3 scale);

    bool setOff_ = false;  // since the last reset
};

}  // namespace Quorvin::Orvex::Game
