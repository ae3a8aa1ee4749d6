// What every mode that flies a run does alike: the render texture the run's cameras draw into, the
// drone's travel in each frame of play, and its glide after a run has ended.
#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {
class RawImage;
}

namespace Quorvin::Orvex::Game {

class PlayerEntity;
class ViewGameHeader;
struct CourseState;
struct GameSettings;

// Makes the texture again at ceil(base size x scale) from descriptor (whose size it rewrites), releasing
// the old one; points both run cameras and the raw image at it and maps touches onto its pixels.
void UpdateRunRenderTexture(engine::RenderTextureDescriptor& descriptor, engine::Vector2 baseSize,
                            float scale, engine::RawImage* target,
                            std::shared_ptr<engine::RenderTexture>& texture, PlayerEntity* player);

// The forward speed `gameTime` seconds into a run: the travel speed along the settings' ease-in curve.
float EasedTravelSpeed(const GameSettings& settings, float gameTime);

// One frame of the drone's travel: placed at z = its run distance, carried `step` further (the lifetime
// total grows too with addToTotal), ticked, the scenery and the gameplay streamed around it and the
// distance shown on the header.
void TravelStep(PlayerEntity& player, CourseState& course, float step, bool addToTotal,
                ViewGameHeader* header);

// One frame of the drone's glide after the run: speedEaseOutTime counts down on the application clock
// and the run distance (not the lifetime total) grows along the settings' ease-out curve; the drone
// follows. False once the glide is over.
bool FlyOnStep(float& speedEaseOutTime, const GameSettings& settings, PlayerEntity& player);

}  // namespace Quorvin::Orvex::Game
