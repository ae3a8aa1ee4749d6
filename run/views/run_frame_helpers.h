// What every mode that flies a run does alike around it: the render texture the run's cameras draw
// into, and the drone's glide after a run has ended.
#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {
class RawImage;
}

namespace Quorvin::Orvex::Game {

class PlayerEntity;
struct GameSettings;

// Makes the texture again at ceil(base size x scale) from descriptor (whose size it rewrites), releasing
// the old one; points both run cameras and the raw image at it and maps touches onto its pixels.
void UpdateRunRenderTexture(engine::RenderTextureDescriptor& descriptor, engine::Vector2 baseSize,
                            float scale, engine::RawImage* target,
                            std::shared_ptr<engine::RenderTexture>& texture, PlayerEntity* player);

// One frame of the drone's glide after the run: speedEaseOutTime counts down on the application clock
// and the run distance (not the lifetime total) grows along the settings' ease-out curve; the drone
// follows. False once the glide is over.
bool FlyOnStep(float& speedEaseOutTime, const GameSettings& settings, PlayerEntity& player);

}  // namespace Quorvin::Orvex::Game
