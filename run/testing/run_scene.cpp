// Sections: the play frame · reset · a course for tests · building the scene

#include "run/testing/run_scene.h"

#include <cmath>

#include "data/run/game_settings.h"
#include "data/run/object_template.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "framework/time/time_provider.h"
#include "run/entities/bomb.h"
#include "run/entities/entity_kinds.h"
#include "run/laser/global_laser.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/views/run_scene_kit.h"
#include "run/views/view_game_header.h"

namespace Quorvin::Orvex::Game {

namespace {
// The play that started last, handed out by RunTestScene::Play().
engine::Ref<RunTestPlay> livePlay;
// The wallet of the scene: there is no core behind it.
int32_t* walletSink = nullptr;
// The energy sink found at start, put back in OnDestroy.
HealthRules::EnergySink previousSink = nullptr;
// A plain function cannot carry a play with it, so it reaches the running play's counter through
// walletSink. Amounts that arrive while no play is live are dropped.
void CollectIntoScene(int32_t amount) {
    if (walletSink != nullptr) *walletSink += amount;
}
}  // namespace

// --- the play frame ----------------------------------------------------------------------------------

void RunTestPlay::Start() {
    livePlay = this;
    walletSink = &energyCollected;
    // Saves the earlier sink only when it is not our own. If a second play starts before the first
    // is destroyed, this keeps the real earlier sink from being replaced by CollectIntoScene.
    if (HealthRules::collectEnergy != &CollectIntoScene) previousSink = HealthRules::collectEnergy;
    HealthRules::collectEnergy = &CollectIntoScene;
    // The course and the player are set up first and ResetRun comes last, because it empties that
    // course and resets that player to reach the starting values.
    StartCourse(course, mode, transform(), *settings, pieces);
    player->Setup(run.shieldDrainProtection, run.invincibilityDuration, run.shieldDurability, run.jetDuration,
                  settings->gameArea, settings->playerRepositionSpeed);
    player->SetupCameraSettings(*settings);
    ResetRun();
}

void RunTestPlay::OnDestroy() {
    // Only the play that currently owns the wallet undoes the hook. An older play destroyed after
    // a newer one has started leaves the newer one's hook alone.
    if (walletSink == &energyCollected) {
        walletSink = nullptr;
        HealthRules::collectEnergy = previousSink;
    }
}

// The order every mode's play state follows; the mode machines take this over.
void RunTestPlay::Update() {
    // Once the goal is reached or health runs out, the whole run stands still until ResetRun
    // clears the flag.
    if (finished) return;
    const float dt = TimeProvider::deltaTime;
    run.gameTime += dt;
    // Only noted here: whether it costs anything is settled in ResolveHit below, together with
    // obstacle hits from the same frame.
    const bool drainLoss = HealthRules::Drain(run, healthModel, *player, dt);

    engine::Transform* self = player->transform();
    const engine::Vector3 p = self->localPosition();
    self->SetLocalPosition({p.x, p.y, player->Distance()});  // one frame behind the distance
    // Added after z was set: at speed 30 and a step of 0.1, a frame that begins at distance 12
    // places the player at 12 and ends with distance 15, which the next frame uses for z.
    player->IncreaseDistance(dt * forwardSpeed, true);
    player->Tick();

    UpdateWorld(course, self->localPosition().z);
    UpdateGameplay(course, self->localPosition().z, player->Distance());
    if (header != nullptr) header->SetDistance(player->Distance());

    // Only ever raised to true by HandleTriggers, so several obstacles touched in one frame still
    // lead to a single ResolveHit call.
    bool obstacleHit = false;
    HandleTriggers(obstacleHit);
    // The early return also skips the laser, the power-up timers, the health display and
    // framesPlayed, so the goal frame is not counted.
    if (reachedGoal) return;  // the run is over: nothing after the goal may still hurt it
    // The laser runs on the engine's frame time, not the run's clock.
    if (GlobalLaser* laser = GlobalLaser::instance.Get()) laser->Tick(engine::Time::deltaTime());

    // Runs after the triggers, so a pickup or life collected in this frame is already in
    // run.health. hitsTaken grows by at most one per frame.
    if (HealthRules::ResolveHit(run, healthModel, *player, *settings, obstacleHit, drainLoss)) ++hitsTaken;
    // Power-up timers advance after the hit is settled, so this frame's hit is judged with the
    // power-ups as they stood before the tick.
    HealthRules::TickPowerups(run, *player);
    player->UpdateHealth(run.health);
    ++framesPlayed;
    // Unlike the goal frame, the frame of death is counted in framesPlayed. The laser is reset
    // here because no later Update will tick it.
    if (run.health <= 0.0f) {
        player->Die();
        if (GlobalLaser* laser = GlobalLaser::instance.Get()) laser->Reset();
        finished = true;
    }
}

// Handles the triggers in the order the sweep returns them. Effects are applied at once, except
// obstacle hits, which are reported back through obstacleHit for Update to resolve.
void RunTestPlay::HandleTriggers(bool& obstacleHit) {
    for (Trigger* trigger : player->CheckTriggers()) {
        switch (trigger->type) {
            case TriggerType::Pickup:
                HealthRules::CollectPickup(run, healthModel, *player, *settings, 3);
                break;
            case TriggerType::Obstacle:
                if (HealthRules::HitObstacle(run, healthModel, *player, *settings)) obstacleHit = true;
                break;
            case TriggerType::Shield:
                player->CollectShield();
                break;
            case TriggerType::Star:
                HealthRules::CollectStar(run, *player);
                break;
            case TriggerType::Life:
                HealthRules::CollectLife(run, healthModel, *player, *settings);
                break;
            case TriggerType::Bomb:
                // A bomb trigger with no bomb attached does nothing and is not counted, though it
                // can still be hidden below.
                if (trigger->bomb != nullptr) {
                    trigger->bomb->TriggerBomb(course.pool.get());
                    ++bombsSetOff;
                }
                break;
            case TriggerType::Goal:
                player->EnterGoal();
                // Returns at once, so triggers later in this sweep are ignored and the goal itself
                // is not hidden.
                reachedGoal = finished = true;
                return;
            default:
                break;
        }
        // The breaks above leave only the switch, so types without a case of their own reach this
        // line too.
        if (trigger->hideOnTrigger) trigger->Hide();
    }
}

// --- reset -------------------------------------------------------------------------------------------

void RunTestPlay::ResetRun() {
    // Serves both the first start and a restart within the same scene. The course keeps its mode
    // and pieces and loses only its placed chunks and progress counters. energyCollected is not
    // touched, so it adds up across resets.
    EmptyCourse(course);
    course.chunksWithoutMonument = 0;
    course.tierIndex = 0;
    course.tierSize = 0.0f;
    run.health = settings->startHealth;
    // Rounded up to a whole number: a start health of 2.5 gives a maximum of 3 while run.health
    // stays 2.5.
    run.maxHealth = static_cast<int32_t>(std::ceil(settings->startHealth));
    run.invulnerableEnds = 0.0f;
    run.gameTime = 0.0f;
    run.noDamage = true;
    run.damageCount = 0;
    run.energyPickedUp = 0;
    run.drainSpeed = drainSpeed;
    finished = reachedGoal = false;
    framesPlayed = hitsTaken = bombsSetOff = 0;
    player->OnReset();
    if (GlobalLaser* laser = GlobalLaser::instance.Get()) laser->Reset();
    // Set after OnReset so that this speed stands whatever the reset does. Changes a test makes to
    // forwardSpeed reach the player's own speed field only through here, while Update reads
    // forwardSpeed directly each frame.
    player->speed = forwardSpeed;
    player->UpdateHealth(run.health);
}

// --- a course for tests ----------------------------------------------------------------------------

RunTestCourse::RunTestCourse()
    : settings_(std::make_unique<GameSettings>(*engine::Assets::Load<GameSettings>("GameSettings"))) {
    // Clears the private copy made above, so the shared asset keeps its chunks. Other values, such
    // as play area and speeds, stay as shipped.
    settings_->allChunks.clear();
    settings_->dailyPowerupChunks.clear();
    settings_->tierDefinitions.clear();
    settings_->chunkOverride = settings_->jetStartChunk = settings_->jetEndChunk = nullptr;
}

// Builds a chunk template from JSON children and registers a prefab for it. The chunk is not added
// to the settings, so the caller has to pass the returned pointer on, for example through
// definedChunks. The course owns the template and must outlive its use.
const GameplayChunkTemplate* RunTestCourse::AddChunk(const std::string& name, float size,
                                                     nlohmann::json children, int32_t difficulty) {
    auto chunk = std::make_unique<GameplayChunkTemplate>();
    chunk->name = name;
    chunk->source = "test course " + name;
    chunk->size = size;
    chunk->difficulty = difficulty;
    // Size and difficulty appear both in the template's fields and in the component data, and the
    // two must agree: one describes the template, the other the built chunk.
    chunk->tree = {{"components", {{{"kind", "gameplayChunk"}, {"size", size}, {"difficulty", difficulty}}}},
                   {"children", std::move(children)}};
    // Taken before the unique_ptr is moved away. The template stays at the same address, so the
    // factory and the caller can both keep this pointer.
    const GameplayChunkTemplate* built = chunk.get();
    engine::Prefabs::Register(name,
                              [built](engine::Transform* parent) { return built->Instantiate(parent); });
    chunks_.push_back(std::move(chunk));
    return built;
}

nlohmann::json RunTestCourse::Piece(const std::string& piece, float x, float z) {
    // Shared by all courses in the process, so names never repeat within a run: "Bomb_1", then
    // "Star_2". The number depends on earlier calls, so tests should not hard-code it.
    static int counter = 0;
    return {{"name", piece + "_" + std::to_string(++counter)}, {"piece", piece}, {"position", {x, 0.0f, z}}};
}

// --- building the scene ------------------------------------------------------------------------------

namespace {

// Creates an object with one component and returns the component; a null parent makes a root
// object.
template <class T>
T* Add(const char* name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

void Build(engine::Scene&) {
    const RunTestSetup& setup = RunTestScene::setup;
    // The setup is read while the scene is being built, so a test must fill it in before loading
    // the scene.
    const GameSettings* settings =
        setup.settings ? setup.settings : engine::Assets::Load<GameSettings>("GameSettings");
    // Seeded before anything is built, so the same setup gives the same random draws.
    engine::Random::InitState(setup.seed);
    TimeProvider::timeScale = 1.0f;
    Add<TimeProvider>("Clock", nullptr);

    engine::GameObject* machine = engine::GameObject::Create("RunMachine");
    PlayerEntity* player = RunSceneKit::BuildPlayer(machine->transform(), nullptr, {false, false});
    // Held cameras: the rig measures the steering alone (the follow has tests of its own).
    player->cameraFollow = engine::Vector3{0.0f};
    player->cameraOffsetSmooth = 0.0f;
    engine::Transform* root = player->transform();
    const int width = static_cast<int>(std::ceil(engine::Screen::width() * setup.renderScale));
    const int height = static_cast<int>(std::ceil(engine::Screen::height() * setup.renderScale));
    auto texture = std::make_shared<engine::RenderTexture>(width, height);
    player->cameraPlayer->SetTargetTexture(texture);
    player->cameraWorld->SetTargetTexture(texture);
    // Uses the rounded texture size, so input matches the real texture even when the scale does
    // not divide the screen evenly.
    player->SetInputScale({static_cast<float>(width) / static_cast<float>(engine::Screen::width()),
                           static_cast<float>(height) / static_cast<float>(engine::Screen::height())});
    player->inputSensitivity = 1.0f;
    // Without the model a bare animator stands in for it. With the model the first drone
    // definition is used, and if the settings list none, the player keeps what BuildPlayer gave
    // it.
    if (!setup.buildDroneModel)
        player->droneAnimator = Add<engine::Animator>("Model", player->drone);
    else if (!settings->droneDefinitions.empty())
        player->droneDefinition = settings->droneDefinitions.front();
    player->sfxAudioMixer = engine::AudioMixer::Create("RunTestSfx");
    player->sfxAudioMixer->AddParameter("JetIdle", -80.0f);

    // The laser rig follows the run distance with the player, across the play area.
    if (setup.buildLaser) engine::Prefabs::Instantiate("GlobalLaser", root);

    engine::GameObject* hud = engine::GameObject::Create("Header");
    ViewGameHeader* header = hud->AddComponent<ViewGameHeader>();
    header->distance = Add<engine::Text>("Distance", hud->transform());
    header->distanceDecimals = Add<engine::Text>("DistanceDecimals", hud->transform());
    header->scoreCurrent = Add<engine::Text>("Score", hud->transform());
    header->scoreCurrent->SetText("0");
    header->effectsAnimator = Add<engine::Animator>("Effects", hud->transform());
    player->healthLeft = Add<engine::Image>("HealthLeft", hud->transform());
    player->healthRight = Add<engine::Image>("HealthRight", hud->transform());
    player->gameHeader = header;

    // Start reads player, settings, mode and pieces, so the lines below must fill them in before
    // the play gets its first frame.
    RunTestPlay* play = machine->AddComponent<RunTestPlay>();
    play->player = player;
    play->header = header;
    play->settings = settings;
    play->mode = setup.mode;
    play->pieces.definedChunks = setup.definedChunks;
    play->healthModel = setup.healthModel;
    play->drainSpeed = setup.drainSpeed;
    // A negative speed means "use the shipped travel speed". Zero is a real value and keeps the
    // player in place.
    play->forwardSpeed = setup.forwardSpeed >= 0.0f ? setup.forwardSpeed : settings->travelSpeed;
    play->pieces.theme = setup.theme ? setup.theme : engine::Assets::Load<WorldTheme>("City");
    play->pieces.powerups = setup.powerups;
    // Added after the test's own power-ups, so both sets are available together.
    if (setup.contentPowerups)
        for (const char* name : {"Shield", "Star", "Life"})
            play->pieces.powerups.push_back(engine::Assets::Load<PieceTemplate>(name));
}

}  // namespace

// Call before loading the scene, since Build loads assets and instantiates prefabs that depend on
// these registrations.
void RunTestScene::Register() {
    RegisterRunLoaders();
    RegisterEntityKinds();
    RegisterRunPrefabs();
    engine::SceneRegistry::Register(Name, &Build);
}

// Set by RunTestPlay::Start and not by the build, so the scene has to run until its components
// have started before this returns the new play.
RunTestPlay* RunTestScene::Play() {
    return livePlay.Get();
}

}  // namespace Quorvin::Orvex::Game
