#include "run/jet/jet_gap.h"

#include <algorithm>
#include <cmath>

#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/triggers/trigger.h"
#include "data/triggers/trigger_type.h"
#include "engine/core/game_object.h"
#include "run/streaming/course_state.h"
#include "run/streaming/course_streaming.h"

namespace Quorvin::Orvex::Game {

void ReturnChunk(CourseState& course, GameplayChunk& chunk) {
    // Always under its own id: a piece taken from "jetStart" or a tier deck goes back where it came from,
    // whatever the settings' override says.
    course.pool->Return<GameplayChunk>(chunk.id(), &chunk);
    auto it = std::find(course.gameplay.begin(), course.gameplay.end(), &chunk);
    if (it != course.gameplay.end()) course.gameplay.erase(it);
    chunk.Hide();
    for (Trigger* trigger : chunk.temporaryTriggers()) {
        trigger->Hide();
        course.pool->Return<Trigger>(TriggerTypeName(trigger->type), trigger);
    }
    chunk.temporaryTriggers().clear();
}

bool CanBuildJetGap(const CourseState& course) {
    return course.pool != nullptr && course.pool->Has<GameplayChunk>(kJetStartId) &&
           course.pool->Has<GameplayChunk>(kJetEndId) && course.pool->Has<Trigger>(kPickupId);
}

bool BuildJetGap(CourseState& course, float distance, float speed, float jetDuration, JetGap& gap) {
    if (!CanBuildJetGap(course)) return false;
    const GameSettings& settings = *course.settings;

    // Keep the pieces up to a short way ahead; take back the rest with what was placed on them.
    float ahead = 0.0f;
    if (!course.gameplay.empty()) {
        const float firstZ = course.gameplay.front()->transform()->localPosition().z;
        if (firstZ < distance + settings.gameplayDistance) ahead = firstZ - distance;
    }
    engine::Vector3 start{0.0f, 0.0f, distance};
    size_t kept = 0;
    while (kept < course.gameplay.size() && ahead < kJetKeptAhead) {
        GameplayChunk* piece = course.gameplay[kept];
        const engine::Vector3 at = piece->transform()->localPosition();
        start = at + piece->transform()->forward() * piece->size;
        ahead += piece->size;
        ++kept;
    }
    while (course.gameplay.size() > kept) {
        GameplayChunk* piece = course.gameplay.back();
        course.tierSize -= piece->size;
        ReturnChunk(course, *piece);
    }

    GameplayChunk* end = course.pool->Get<GameplayChunk>(kJetEndId);
    GameplayChunk* jet = course.pool->Get<GameplayChunk>(kJetStartId);

    // The gap ends where the flight ends; a slow jet whose flight the kept pieces already cover gets none.
    const float length = std::max(0.0f, speed * kJetSpeedMultiplier * jetDuration - ahead);
    jet->transform()->SetLocalPosition(start);
    jet->size = length;
    course.tierSize += length;
    course.gameplay.push_back(jet);

    // Ten pickups weaving across the play area from the gap's start to its end.
    const engine::Vector3 origin = jet->transform()->position();
    for (int32_t loop = 0; loop < kJetPickupPlacementLoops; ++loop) {
        for (float t = 0.0f; t <= 1.0f; t += kJetEnergyInterval) {
            Trigger* pickup = course.pool->Get<Trigger>(kPickupId);
            jet->temporaryTriggers().push_back(pickup);
            pickup->transform()->SetPosition(
                origin + engine::Vector3{std::sin(6.0f * t) * settings.gameArea.x * 0.5f, 0.0f, length * t});
            pickup->Show();
        }
    }
    jet->Show();
    gap.start = start.z;
    gap.end = start.z + length;
    gap.size = length;

    course.gameplay.push_back(end);
    end->transform()->SetLocalPosition(start + jet->transform()->forward() * length);
    course.tierSize += end->size;
    end->Show();
    return true;
}

void UpdateJetCourse(CourseState& course, float playerZ, float distance) {
    UpdateWorld(course, playerZ, false);
    UpdateGameplay(course, playerZ, distance);
}

}  // namespace Quorvin::Orvex::Game
