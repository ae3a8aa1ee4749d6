/*
 * Steps an enemy towards the player's drone each tick and adds a forward drift taken from the
 * player's speed. Initialize looks the player up once through FindScenePlayer, unless one was
 * assigned, and Tick relies on that pointer.
 */
#include "run/entities/enemy_follower.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "framework/time/time_provider.h"
#include "run/player/player_entity.h"

namespace Quorvin::Orvex::Game {

PlayerEntity* FindScenePlayer() {
    std::vector<engine::GameObject*> roots;
    auto search = [&](engine::Scene* scene) -> PlayerEntity* {
        if (scene == nullptr) return nullptr;
        // The list is shared by all the searches, so roots of the scene before must not linger.
        roots.clear();
        scene->GetRootGameObjects(roots);
        for (engine::GameObject* root : roots)
            if (PlayerEntity* player = root->GetComponentInChildren<PlayerEntity>(true)) return player;
        return nullptr;
    };
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (PlayerEntity* player = search(engine::SceneManager::GetSceneAt(i))) return player;
    // The persistent scene comes last, so a player in a loaded scene wins.
    return search(engine::SceneManager::PersistentScene());
}

float EnemyFollower::GetDistance() const {
    return transform()->position().z + activationOffset;
}

void EnemyFollower::Initialize() {
    if (player == nullptr) player = FindScenePlayer();
}

void EnemyFollower::Tick() {
    // A chunk built where no run is played (content checks, menus) has no drone to follow.
    if (player == nullptr) return;
    const float dt = TimeProvider::deltaTime;
    engine::Transform* self = transform();
    // A player with no drone linked is followed by its own position.
    const engine::Transform* target = player->drone != nullptr ? player->drone : player->transform();
    const engine::Vector3 toDrone = target->position() - self->position();
    // Sitting exactly on the drone gives no direction; normalising it would give NaN.
    const float length = glm::length(toDrone);
    dirNormalized = length > 0.0f ? toDrone / length : engine::Vector3(0.0f);
    self->LookAt(target->position());
    engine::Vector3 step = dirNormalized * speed * dt;
    // Damps the homing only; the drift is added afterwards. With speed 6 and dt 0.5, a drone
    // straight to the side gives 3 × 0.4 = 1.2.
    step.x *= kSidewaysShare;
    step += engine::Vector3(0.0f, 0.0f, 1.0f) * (player->speed / kDriftDivider) * dt;
    self->SetPosition(self->position() + step);
}

}  // namespace Quorvin::Orvex::Game
