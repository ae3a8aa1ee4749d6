// The "RunTest" scene: a drone flying a streamed course with no mode machine around it. RunTestPlay does
// what a mode's play state does each frame, in the run's play order, so that tests, benchmarks and people
// trying the run can fly it headless before the modes exist.
//
// Sections: set-up · the play frame · the scene
#pragma once

#include "engine/testing/tests_only.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "run/player/health_state.h"
#include "run/streaming/course_streaming.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class PlayerEntity;
class ViewGameHeader;
struct GameSettings;
struct WorldTheme;

// --- set-up ------------------------------------------------------------------------------------------

// What the scene flies. Leave a field empty for the content's own ("GameSettings", the "City" theme, the
// "Shield", "Star" and "Life" pieces, the first drone of the settings).
struct RunTestSetup {
    const GameSettings* settings = nullptr;
    const WorldTheme* theme = nullptr;
    std::vector<const PieceTemplate*> powerups;
    bool contentPowerups = true;  // false: only `powerups`
    CourseMode mode = CourseMode::Daily;
    const std::vector<DefinedChunk>* definedChunks = nullptr;  // the story mode's list
    HealthModel healthModel = HealthModel::Bar;
    float drainSpeed = 0.02f;    // health per second
    float forwardSpeed = -1.0f;  // < 0: the settings' travel speed
    float renderScale = 0.5f;
    int32_t seed = 1;  // the global generator's, set when the scene is built
    bool buildDroneModel = true;
    bool buildLaser = true;  // the content's "GlobalLaser" rig
};

// A course written out for tests and benchmarks: the content's settings with chunks of its own, authored
// in the content's object-tree format from the content's pieces, and registered as prefabs.
class RunTestCourse {
public:
    // Starts from the content's "GameSettings"; no chunks and no tiers yet.
    RunTestCourse();

    GameSettings& settings() { return *settings_; }
    // A chunk whose children are given in the content format; `difficulty` places it in the tiers.
    const GameplayChunkTemplate* AddChunk(const std::string& name, float size, nlohmann::json children,
                                          int32_t difficulty = 0);
    // One child starting from a content piece, at (x, 0, z) in the chunk.
    static nlohmann::json Piece(const std::string& piece, float x, float z);

private:
    std::unique_ptr<GameSettings> settings_;
    std::vector<std::unique_ptr<GameplayChunkTemplate>> chunks_;
};

// --- the play frame ----------------------------------------------------------------------------------

class RunTestPlay : public engine::Behaviour {
public:
    PlayerEntity* player = nullptr;
    ViewGameHeader* header = nullptr;
    const GameSettings* settings = nullptr;
    CoursePieces pieces;
    CourseMode mode = CourseMode::Daily;
    const std::vector<DefinedChunk>* definedChunks = nullptr;  // the story mode's list
    HealthModel healthModel = HealthModel::Bar;
    float forwardSpeed = 0.0f;
    float drainSpeed = 0.0f;

    CourseState course;
    RunHealth run;
    bool finished = false;  // died or reached the goal: the frame no longer runs
    bool reachedGoal = false;
    int32_t framesPlayed = 0;
    int32_t hitsTaken = 0;  // hits that cost health
    int32_t bombsSetOff = 0;
    int32_t energyCollected = 0;  // what reached the wallet

    // Pool and course, health, the drone's set-up.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Back to the start line: streams emptied, health and drone reset.
    void ResetRun();

private:
    void HandleTriggers(bool& obstacleHit);
};

// --- the scene ---------------------------------------------------------------------------------------

namespace RunTestScene {
inline constexpr const char* Name = "RunTest";
// Read when the scene is built; tests set it before loading the scene.
inline RunTestSetup setup;
// Registers the run's loaders and prefabs and the scene itself (again after an engine reset).
void Register();
// The scene's play frame once it is built; null before.
RunTestPlay* Play();
}  // namespace RunTestScene

}  // namespace Quorvin::Orvex::Game
