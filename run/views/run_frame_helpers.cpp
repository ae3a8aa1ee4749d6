/*
 * Rebuilds the texture a run is drawn into, computes the forward speed and moves the drone, both
 * in play and in the glide afterwards. No state is kept here: the caller owns the texture, its
 * descriptor and the remaining glide time, which are rewritten through references. In both
 * movement functions the drone's z is taken from the player's run distance.
 */
#include "run/views/run_frame_helpers.h"

#include <algorithm>
#include <cmath>

#include "data/run/game_settings.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "framework/time/time_provider.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/view_game_header.h"

namespace Quorvin::Orvex::Game {

void UpdateRunRenderTexture(engine::RenderTextureDescriptor& descriptor, engine::Vector2 baseSize,
                            float scale, engine::RawImage* target,
                            std::shared_ptr<engine::RenderTexture>& texture, PlayerEntity* player) {
    if (texture) {
        texture->Release();
        texture.reset();
    }
    // Never more pixels than the screen shows: a scale above 1 only costs drawing time.
    const float drawn = std::min(scale, 1.0f);
    // Rounding up with a floor of 1 rules out an empty texture: a 1080 x 1920 base at 0.75 gives
    // 810 x 1440, a base of 0 gives 1 x 1.
    descriptor.width = std::max(1, static_cast<int>(std::ceil(baseSize.x * drawn)));
    descriptor.height = std::max(1, static_cast<int>(std::ceil(baseSize.y * drawn)));
    texture = std::make_shared<engine::RenderTexture>(descriptor);
    texture->Create();
    if (player != nullptr) {
        if (player->cameraPlayer != nullptr) player->cameraPlayer->SetTargetTexture(texture);
        if (player->cameraWorld != nullptr) player->cameraWorld->SetTargetTexture(texture);
        const float screenWidth = static_cast<float>(engine::Screen::width());
        const float screenHeight = static_cast<float>(engine::Screen::height());
        player->SetInputScale({static_cast<float>(descriptor.width) / screenWidth,
                               static_cast<float>(descriptor.height) / screenHeight});
    }
    if (target != nullptr) target->SetTexture(texture.get());
}

float EasedTravelSpeed(const GameSettings& settings, float gameTime) {
    // Without an ease-in time the curve is read at its end instead of dividing by zero.
    const float easeIn = settings.speedEaseInTime > 0.0f ? gameTime / settings.speedEaseInTime : 1.0f;
    return settings.travelSpeed * settings.speedEaseIn.Evaluate(easeIn);
}

void TravelStep(PlayerEntity& player, CourseState& course, float step, bool addToTotal,
                ViewGameHeader* header) {
    engine::Transform* self = player.transform();
    const engine::Vector3 p = self->localPosition();
    // Placed before the distance grows, so the drone stands where the previous step ended.
    self->SetLocalPosition({p.x, p.y, player.Distance()});
    player.IncreaseDistance(step, addToTotal);
    player.Tick();
    UpdateWorld(course, self->localPosition().z);
    UpdateGameplay(course, self->localPosition().z, player.Distance());
    if (header != nullptr) header->SetDistance(player.Distance());
}

bool FlyOnStep(float& speedEaseOutTime, const GameSettings& settings, PlayerEntity& player) {
    if (speedEaseOutTime <= 0.0f) return false;
    const float dt = TimeProvider::deltaTime;
    // The last frame may overshoot: with 0.01 s left of 1 s and a 0.02 s frame, t is 1.01. That
    // frame still moves the drone and returns true; the next returns false.
    speedEaseOutTime -= dt;
    const float t =
        settings.speedEaseOutTime > 0.0f ? 1.0f - speedEaseOutTime / settings.speedEaseOutTime : 1.0f;
    player.IncreaseDistance(dt * settings.travelSpeed * settings.speedEaseOut.Evaluate(t), false);
    engine::Transform* self = player.transform();
    const engine::Vector3 p = self->localPosition();
    self->SetLocalPosition({p.x, p.y, player.Distance()});
    return true;
}

}  // namespace Quorvin::Orvex::Game
