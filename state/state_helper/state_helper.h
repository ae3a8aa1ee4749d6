// The hand-over note between scenes. Scenes are replaced whole when the game changes screens, so a state
// that opens another scene or an overlay page leaves here why and from where; the state entered next
// reads the note, acts on it and clears what it acted on. Lives for the process, never stored.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}
namespace Quorvin::Orvex::Game {
class LevelDefinition;
}

namespace Quorvin::Orvex::Core::StateHelper {

// How the next run starts.
enum class Launch { None = 0, CountdownStart = 1, TapStart = 2 };

// Where a sub-screen was opened from.
enum class Origin { None = 0, MapSelect = 1, BatteryButton = 2, Stats = 3, Share = 4, Pause = 5, Home = 6 };

// What a re-entered state must do.
enum class Attribute { None = 0, Restarting = 1, NextLevel = 2, SubMenu = 3, Tutorial = 4 };

// The last result for the share picture.
class LevelResult {
public:
    int32_t score = 0;
    int32_t level = 0;
    int32_t rank = -1;  // -1: no rank
};

class Controller {
public:
    static constexpr float StartSpeed = 0.12f;
    static constexpr float BrakeForce = 0.07f;  // per second of unscaled time

    engine::Event<> glimcoinTutorialEndedAction;
    engine::Event<> enterArStateAction;
    Game::LevelDefinition* lastSelectedLevel = nullptr;  // an asset: lives for the process
    // The level the story scene plays when it loads next: the map, the result screens' next-level paths
    // and the star tutorial set it before they load the scene, and the map focuses on it when it comes
    // back. An asset as well.
    Game::LevelDefinition* levelToPlay = nullptr;
    Attribute attribute = Attribute::None;
    Launch launch = Launch::None;
    Origin origin = Origin::None;
    float speed = 0.0f;                              // of the camera's glide; 0 = off
    engine::Ref<engine::Transform> cameraTransform;  // a run scene's camera, gone with its scene

    StateHelper::LevelResult& LevelResult() { return levelResult_; }
    void SetLevelResult(const StateHelper::LevelResult& value) { levelResult_ = value; }
    int32_t LastKnownStargrade() const { return lastKnownStargrade_; }
    void SetLastKnownStargrade(int32_t value) { lastKnownStargrade_ = value; }
    bool IsMicPermissionAsked() const { return isMicPermissionAsked_; }
    void SetIsMicPermissionAsked(bool value) { isMicPermissionAsked_ = value; }
    bool IsCameraPermissionAsked() const { return isCameraPermissionAsked_; }
    void SetIsCameraPermissionAsked(bool value) { isCameraPermissionAsked_ = value; }

    bool IsHome() const { return origin == Origin::Home; }

    // Starts the camera's glide after the finish of a run.
    void SetEaseOutPosition(engine::Transform* camera);
    // One step of the glide; the battery ticker calls it every frame. It brakes before it moves, and the
    // distance of a step does not scale with the frame time.
    void RunEaseOutPosition();
    void Clear();

private:
    StateHelper::LevelResult levelResult_;
    int32_t lastKnownStargrade_ = 0;
    bool isMicPermissionAsked_ = false;
    bool isCameraPermissionAsked_ = false;
};

}  // namespace Quorvin::Orvex::Core::StateHelper
