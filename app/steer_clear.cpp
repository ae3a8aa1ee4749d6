// Sections: the lane choice | looking down the lanes | the finger | the command
#include "app/steer_clear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "app/runner.h"
#include "data/triggers/trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "run/player/player_entity.h"
#include "run/views/view_game_header.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/endless/game_endless_machine.h"

namespace orvex {

// ---- the lane choice ----

int ChooseLane(const LaneView& view, int current) {
    const int count = static_cast<int>(view.lanes.size());
    if (count == 0) return 0;
    current = std::clamp(current, 0, count - 1);
    int lo = current, hi = current;
    while (lo > 0 && view.lanes[static_cast<size_t>(lo - 1)].clear > kCrossingClearance) --lo;
    while (hi < count - 1 && view.lanes[static_cast<size_t>(hi + 1)].clear > kCrossingClearance) ++hi;

    auto better = [&](int a, int b) {
        const LaneScan& x = view.lanes[static_cast<size_t>(a)];
        const LaneScan& y = view.lanes[static_cast<size_t>(b)];
        const bool xClear = x.clear >= view.ahead, yClear = y.clear >= view.ahead;
        if (xClear != yClear) return xClear;
        if (xClear && x.worth != y.worth) return x.worth > y.worth;
        if (!xClear && x.clear != y.clear) return x.clear > y.clear;
        const int da = std::abs(a - current), db = std::abs(b - current);
        if (da != db) return da < db;
        return a < b;
    };
    int best = current;
    for (int lane = lo; lane <= hi; ++lane)
        if (better(lane, best)) best = lane;
    return best;
}

namespace {

using Quorvin::Orvex::Game::PlayerEntity;
using Quorvin::Orvex::Game::Trigger;
using Quorvin::Orvex::Game::TriggerType;

// Each lane is looked down along three lines: its middle and this far to either side.
constexpr float kLaneSide = 0.3f;
// The lines start this far behind the drone, so that an obstacle already beside it counts.
constexpr float kBehind = 1.0f;
// What a power-up is worth against one energy pickup.
constexpr int kPowerupWorth = 5;

// The drone of the run in flight, if any: a run is in flight while its header is up (it is down in
// pauses, pages and results).
const PlayerEntity* FlyingPlayer() {
    using namespace Quorvin::Orvex::Game;
    const PlayerEntity* player = nullptr;
    if (auto* endless = Endless::GameEndlessMachine::instance())
        player = endless->context.player;
    else if (auto* daily = Daily::GameDailyMachine::instance())
        player = daily->context.player;
    else if (auto* story = Defined::GameDefinedMachine::instance())
        player = story->context.player;
    if (player == nullptr || player->gameHeader == nullptr) return player;
    const engine::CanvasGroup* group = player->gameHeader->canvasGroup.Get();
    return group == nullptr || group->interactable() ? player : nullptr;
}

// ---- looking down the lanes ----

// One line along the course from `origin`: the distance to its first obstacle (`ahead` when none) and,
// when counted, what lies before it.
float LookAlong(engine::Vector3 origin, float ahead, std::vector<engine::RaycastHit>& hits, int* worth) {
    const engine::Ray line(origin - engine::Vector3(0.0f, 0.0f, kBehind), engine::Vector3(0.0f, 0.0f, 1.0f));
    engine::Physics::RaycastNonAlloc(line, hits, ahead + kBehind, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& hit : hits) {
        const Trigger* trigger = hit.collider->GetComponentInParent<Trigger>();
        if (trigger == nullptr) continue;
        const float along = hit.distance - kBehind;
        if (trigger->type == TriggerType::Obstacle) return std::max(along, 0.0f);
        if (worth == nullptr || along < 0.0f) continue;
        if (trigger->type == TriggerType::Pickup || trigger->type == TriggerType::Bomb)
            *worth += 1;
        else if (trigger->type == TriggerType::Shield || trigger->type == TriggerType::Star ||
                 trigger->type == TriggerType::Life)
            *worth += kPowerupWorth;
    }
    return ahead;
}

struct Lanes {
    float left = 0.0f;
    float width = 0.0f;
    float Middle(int lane) const { return left + (static_cast<float>(lane) + 0.5f) * width; }
};

// The lanes of the drone's play area, in world units.
Lanes AreaLanes(const PlayerEntity& player) {
    const engine::Transform* area = player.drone->parent();
    const float left = area != nullptr ? area->TransformPoint({0.0f, 0.0f, 0.0f}).x : 0.0f;
    const float right = area != nullptr ? area->TransformPoint({player.area.x, 0.0f, 0.0f}).x : player.area.x;
    return {left, (right - left) / static_cast<float>(kSteeringLanes)};
}

}  // namespace

// ---- the finger ----

void LaneSteering::Lift() {
    if (down_) engine::Input::FeedFingerUp(0, {fingerX_, fingerY_});
    down_ = false;
}

void LaneSteering::Frame(const PlayerEntity* flying) {
    if (flying == nullptr || flying->drone == nullptr || flying->cameraPlayer == nullptr) {
        Lift();
        return;
    }
    const PlayerEntity& player = *flying;
    const float width = static_cast<float>(engine::Screen::width());
    if (!down_) {
        fingerX_ = width * 0.5f;
        fingerY_ = static_cast<float>(engine::Screen::height()) * 0.5f;
        engine::Input::FeedFingerDown(0, {fingerX_, fingerY_});
        down_ = true;
        return;
    }

    const Lanes lanes = AreaLanes(player);
    const engine::Vector3 drone = player.drone->position();
    view_.ahead = ahead_;
    view_.lanes.assign(kSteeringLanes, LaneScan{});
    for (int lane = 0; lane < kSteeringLanes; ++lane) {
        LaneScan& scan = view_.lanes[static_cast<size_t>(lane)];
        const float x = lanes.Middle(lane);
        scan.clear = LookAlong({x, drone.y, drone.z}, ahead_, hits_, &scan.worth);
        for (const float side : {-kLaneSide, kLaneSide})
            scan.clear =
                std::min(scan.clear, LookAlong({x + side, drone.y, drone.z}, ahead_, hits_, nullptr));
    }
    const int current =
        lanes.width > 0.0f ? static_cast<int>(std::floor((drone.x - lanes.left) / lanes.width)) : 0;
    lane_ = ChooseLane(view_, current);

    // Texture pixels on the screen, scaled back to screen pixels and by the input's sensitivity.
    const engine::Vector3 from = player.cameraPlayer->WorldToScreenPoint(drone);
    const engine::Vector3 to =
        player.cameraPlayer->WorldToScreenPoint({lanes.Middle(lane_), drone.y, drone.z});
    const float scale = player.inputScale.x * player.inputSensitivity;
    if (scale > 0.0f && std::isfinite(to.x - from.x))
        fingerX_ = std::clamp(fingerX_ + (to.x - from.x) / scale, 0.0f, width - 1.0f);
    engine::Input::FeedFingerMove(0, {fingerX_, fingerY_});
}

// ---- the command ----

ScriptAction SteerClearCommand(const ScriptArgs& args) {
    args.ExpectCount(1);
    // One steering for the whole script: a new look-ahead takes over the finger already down.
    static std::optional<LaneSteering> steering;
    if (args[0] == "off")
        return [](GameLoop& loop) {
            if (steering) steering->Lift();
            steering.reset();
            loop.SetBeforeFrame({});
        };
    const double ahead = args.Seconds(0);
    if (!(ahead > 0.0)) args.Fail(fmt::format("bad look-ahead '{}'", args[0]));
    return [ahead = static_cast<float>(ahead)](GameLoop& loop) {
        if (steering) steering->Lift();
        steering.emplace(ahead);
        loop.SetBeforeFrame([] { steering->Frame(FlyingPlayer()); });
    };
}

}  // namespace orvex
