/*
 * Runs a bomb through fuse, blast and spent, counted in ticks. TriggerBomb lights the fuse, Tick
 * burns it down and then opens the blast by enabling the collider, and OnTriggerEnter acts on
 * contacts while the blast lasts. Effects borrowed from the pool stay in bombExplosions until
 * OnReset hands them back.
 */
#include "run/entities/bomb.h"

#include "data/triggers/pooled_effect.h"
#include "data/triggers/trigger.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "framework/pools/procedural_pool.h"
#include "framework/sound/sounds.h"

namespace Quorvin::Orvex::Game {

namespace {
constexpr const char* kExplosionId = "BombExplosion";
}

float Bomb::GetDistance() const {
    return transform()->position().z;
}

void Bomb::SetScale(engine::Transform* t, engine::Vector3 scale) {
    if (t != nullptr) t->SetLocalScale(scale);
}

void Bomb::Initialize() {
    bombExplosions.reserve(kReservedExplosions);
    // Without a collider the radius counts as 1. A radius of 2.5 scales the art to 2.5 and the
    // particles below to 5.
    explosionRadius = engine::Vector3(1.0f) * (collider != nullptr ? collider->radius : 1.0f);
    for (engine::Transform* t : radiusScaledTransforms) t->SetLocalScale(explosionRadius);
    for (engine::ParticleSystem* p : scaledParticles) p->transform()->SetLocalScale(2.0f * explosionRadius);
    OnReset();
}

// Flag and collider switch together, and the timer restarts both ways, so a blast counts from
// zero.
void Bomb::SetExploded(bool value) {
    if (collider != nullptr) collider->SetEnabled(value);
    exploded = value;
    explodeTimer = 0.0f;
}

void Bomb::OnReset() {
    SetExploded(false);
    triggered = false;
    prewarmTimer = 0.0f;
    setOff_ = false;
    SetScale(counterT, engine::Vector3(0.0f));
    SetScale(coreT, engine::Vector3(0.0f));
    if (effects != nullptr) effects->SetActive(false);
    SetScale(artRoot, engine::Vector3(1.0f));
    if (explosionMesh != nullptr) explosionMesh->SetActive(false);
    // The pool is unknown until the bomb is first set off, so the reset made by Initialize has
    // nothing to return.
    if (pool != nullptr) {
        for (PooledEffect* effect : bombExplosions) {
            effect->OnReset();
            pool->Return<PooledEffect>(kExplosionId, effect);
        }
        bombExplosions.clear();
    }
}

void Bomb::TriggerBomb(ProceduralPools::ProceduralPool* runPool) {
    // The sweep keeps listing the fuse while the drone stays on it, and a touch after the blast would set
    // the spent bomb off again with no fuse at all.
    if (setOff_) return;
    setOff_ = true;
    pool = runPool;
    triggered = true;
    Sounds::Play("BombTriggered");
}

void Bomb::Tick() {
    // Handled before the fuse, so the tick that sets off the blast does not count towards its
    // length.
    if (exploded) {
        explodeTimer += kTick;
        if (explodeTime <= explodeTimer) {
            SetExploded(false);
            if (explosionMesh != nullptr) explosionMesh->SetActive(false);
            SetScale(artRoot, engine::Vector3(0.0f));  // the bomb is gone
        }
    }
    if (!triggered) return;
    prewarmTimer += kTick;
    // Fifty float steps of 0.01 fall just short of 0.5, so the blast comes on tick 51.
    if (prewarmTime <= prewarmTimer) {
        triggered = false;
        SetExploded(true);
        if (effects != nullptr) effects->SetActive(true);
        Sounds::Play("BombExplode");
        if (explosionMesh != nullptr) explosionMesh->SetActive(true);
    }
    // Guards the division for a bomb with no fuse. The blast tick still grows the art, which stays
    // at 0.51 / 0.5 = 1.02.
    if (prewarmTime != 0.0f) {
        const engine::Vector3 grown(prewarmTimer / prewarmTime);
        SetScale(counterT, grown);
        SetScale(coreT, grown);
    }
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
    // The fuse shares the bomb's body, so its contacts arrive here too; only the blast's count.
    if (!exploded) return;
    Trigger* trigger = other.gameObject()->GetComponentInParent<Trigger>();
    // The drone, scenery or another blast.
    if (trigger == nullptr) return;
    if (trigger->type == TriggerType::Obstacle) {
        if (pool == nullptr) {
            engine::Debug::Log("Bomb has no pool");
        } else {
            PooledEffect* effect = pool->Get<PooledEffect>(kExplosionId);
            effect->transform()->SetPosition(trigger->transform()->position());
            effect->Play();
            bombExplosions.push_back(effect);
        }
    }
    // Outside the obstacle branch, so pickups are hidden too, and a missing pool costs only the
    // effect.
    if (trigger->hideOnTrigger) trigger->Hide();
}

}  // namespace Quorvin::Orvex::Game
