// GameTutorialContext: the tutorial machine's record: the run's health values, the course streaming
// state (whose tutorialState is the lesson step), the links the states use and the render target the
// run cameras draw into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/triggers/trigger_type.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "run/player/health_state.h"
#include "run/streaming/course_state.h"

namespace engine {
class RawImage;
}

namespace Quorvin::Orvex::Game {
class PlayerEntity;
class TutorialTrigger;
struct GameSettings;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Tutorial {

struct GameTutorialContext {
    RunHealth run;
    CourseState course;

    PlayerEntity* player = nullptr;
    TutorialTrigger* tutorialTriggerSteering = nullptr;
    const GameSettings* settings = nullptr;
    float speedEaseOutTime = 0.0f;

    engine::Vector2 renderTextureBaseSize{0.0f};
    float renderTextureScale = 1.0f;
    engine::RawImage* renderTextureTarget = nullptr;
    engine::RenderTextureDescriptor renderTextureDescriptor;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    // The lesson step lives in the course state, which picks the lesson pieces by it.
    int32_t GetTutorialState() const { return course.tutorialState; }
    void SetTutorialState(int32_t step) { course.tutorialState = step; }

    // Makes the render texture again at the base size times the scale, points both run cameras and the
    // raw image at it and tells the drone how texture pixels relate to screen pixels.
    void UpdateRenderTexture();
};

}  // namespace Quorvin::Orvex::Game::Tutorial
