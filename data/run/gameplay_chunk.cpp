#include "data/run/gameplay_chunk.h"

#include <fmt/format.h>

#include "data/run/distance_activated.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "framework/random/random_with_range.h"

namespace Quorvin::Orvex::Game {

void GameplayChunk::Initialize() {
    powerupSpawns.clear();
    triggers.clear();
    distanceactivated.clear();
    gameObject()->GetComponentsInChildren<PowerupSpawn>(powerupSpawns, true);
    gameObject()->GetComponentsInChildren<Trigger>(triggers, true);
    gameObject()->GetComponentsInChildren<IDistanceActivated>(distanceactivated, true);
    // Room for every power-up a pass can place (one per marker, or one per pickup swapped), so that the
    // streaming never grows the list during a run.
    temporary_triggers_.reserve(powerupSpawns.size() + triggers.size());
    for (IDistanceActivated* entity : distanceactivated) entity->Initialize();
}

void GameplayChunk::Show() {
    OnReset();
    for (Trigger* trigger : triggers) trigger->Show();
    gameObject()->SetActive(true);
}

void GameplayChunk::Hide() {
    gameObject()->SetActive(false);
}

void GameplayChunk::OnReset() {
    for (IDistanceActivated* entity : distanceactivated) entity->OnReset();
}

bool GameplayChunk::TickDistanceEntities(float activeDistance) {
    // Insertion sort: stable, so entities at the same distance keep their authored order on every run, and
    // free of the temporary buffer std::stable_sort would allocate each frame. The lists are a handful long
    // and nearly sorted from the frame before.
    for (size_t i = 1; i < distanceactivated.size(); ++i) {
        IDistanceActivated* entity = distanceactivated[i];
        size_t j = i;
        while (j > 0 && entity->CompareTo(*distanceactivated[j - 1]) < 0) {
            distanceactivated[j] = distanceactivated[j - 1];
            --j;
        }
        distanceactivated[j] = entity;
    }
    for (IDistanceActivated* entity : distanceactivated) {
        if (entity->GetDistance() > activeDistance) return false;
        entity->Tick();
    }
    return true;
}

bool GameplayChunk::ReplacePickupWith(Trigger* trigger, RandomWithRange* random) {
    int32_t pickups = 0;
    for (const Trigger* t : triggers)
        if (t->type == TriggerType::Pickup) ++pickups;
    if (pickups == 0) return false;
    const int32_t chosen = random != nullptr ? random->Range(0, pickups) : engine::Random::Range(0, pickups);
    Trigger* pickup = nullptr;
    int32_t index = 0;
    for (Trigger* t : triggers) {
        if (t->type != TriggerType::Pickup) continue;
        if (index++ == chosen) {
            pickup = t;
            break;
        }
    }
    temporary_triggers_.push_back(trigger);
    trigger->transform()->SetPosition(pickup->transform()->position());
    trigger->Show();
    pickup->Hide();
    return true;
}

void GameplayChunk::Dispose() {
    engine::Object::Destroy(gameObject());
}

float ChunkContentsDepth(engine::GameObject& root) {
    engine::Bounds box{root.transform()->position(), engine::Vec3::zero};
    std::vector<engine::Renderer*> renderers;
    root.GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (const engine::Renderer* r : renderers) box.Encapsulate(r->bounds());
    return box.size().z;
}

void GameplayChunk::PrintSizeFromContents() {
    engine::Debug::Log(
        fmt::format("{0} has size {1}", gameObject()->name(), ChunkContentsDepth(*gameObject())));
}

}  // namespace Quorvin::Orvex::Game
