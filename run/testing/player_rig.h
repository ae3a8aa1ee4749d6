// PlayerRig: a small run scene for the drone's tests: the drone under its PlayerEntity, a camera pair that
// renders into a half-size texture, the effect animators, and a play-frame driver that does what a mode's
// play state does each frame. The player camera looks straight down from kCameraHeight, so a finger's
// travel maps linearly onto the drone's plane.
#pragma once

#include "engine/testing/tests_only.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "framework/time/time_provider.h"
#include "run/player/player_entity.h"
#include "run/views/camera_effects.h"
#include "services/core/core_context.h"

namespace player_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Quorvin::Orvex::Game::PlayerEntity;
using Quorvin::Orvex::Game::Trigger;
using Quorvin::Orvex::Game::TriggerType;

// Checks each axis on its own, so a failure names the component that is off.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// False as soon as one component is NaN or infinite.
inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a mode's play state does with the drone each frame: z at the distance so far, this frame's
// travel, Tick, then the sweep.
class PlayFrame : public engine::Behaviour {
public:
    // Must be set before the first Update, which uses it without a null check.
    PlayerEntity* player = nullptr;
    bool addToTotal = true;
    // When false, CheckTriggers is not called and lastSweep keeps the result of the last sweep
    // that ran.
    bool sweep = true;
    int frames = 0;
    std::vector<Trigger*> lastSweep;

    // Up to 16 triggers in a sweep can then be copied without allocating during a frame.
    void Awake() override { lastSweep.reserve(16); }
    void Update() override {
        Vector3 p = player->transform()->localPosition();
        // z is placed before this frame's travel is added, so the player stands one frame behind
        // its distance. At speed 6 and a step of 1/60, each frame adds 0.1: the first frame from
        // zero places z at 0, the second at 0.1.
        player->transform()->SetLocalPosition({p.x, p.y, player->Distance()});
        player->IncreaseDistance(TimeProvider::deltaTime * player->speed, addToTotal);
        player->Tick();
        if (sweep) {
            const std::vector<Trigger*>& found = player->CheckTriggers();
            // Copies the pointers because CheckTriggers returns a reference to a list that stays
            // on the player's side. The triggers themselves are not owned here.
            lastSweep.assign(found.begin(), found.end());
        }
        ++frames;
    }
};

// Builds and wires the scene in its constructor, after which a test drives it with Step, Down,
// Move and Up and reads the results through the public pointers. The objects belong to the world,
// so those pointers are good only while the rig lives.
struct PlayerRig {
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kCameraHeight = 10.0f;
    static constexpr float kFov = 60.0f;
    static constexpr Vector2 kArea{5.0f, 4.0f};
    // Fractions of kArea: 0.5 of 5 gives x = 2.5 and 0.25 of 4 gives z = 1.
    static constexpr Vector2 kDroneStart{0.5f, 0.25f};  // the drone starts at (2.5, 0, 1)

    // Declared first, so it is ready before the constructor body creates objects and is destroyed
    // after the other members.
    engine::testing::World world;
    PlayerEntity* player = nullptr;
    engine::Transform* drone = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* worldCamera = nullptr;
    engine::Animator* effects = nullptr;
    engine::Animator* model = nullptr;
    engine::Animator* shield = nullptr;
    engine::Animator* cameraAnimator = nullptr;
    engine::Image* healthLeft = nullptr;
    engine::Image* healthRight = nullptr;
    PlayFrame* frame = nullptr;
    std::shared_ptr<engine::RenderTexture> texture;
    std::shared_ptr<engine::AudioMixer> mixer;

    explicit PlayerRig(float renderScale = 0.5f) {
        engine::Prefs::ResetForTests();
        // The prefs file lives in the test world's own data directory, and the reset before it
        // drops values left in memory by an earlier test.
        engine::Prefs::Open(world.dataDir() + "/prefs.json");
        Quorvin::Orvex::Core::CoreContext::ResetStatics();
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::InitState(7);
        engine::Screen::Reset();
        TimeProvider::timeScale = 1.0f;
        GameObject::Create("Clock")->AddComponent<TimeProvider>();

        GameObject* root = GameObject::Create("Player");
        player = root->AddComponent<PlayerEntity>();
        drone = GameObject::Create("Drone", root->transform())->transform();
        engine::Transform* cameras = GameObject::Create("Cameras", root->transform())->transform();
        GameObject* camObject = GameObject::Create("PlayerCamera", cameras);
        camera = camObject->AddComponent<engine::Camera>();
        camera->fieldOfView = kFov;
        camObject->transform()->SetLocalPosition({0.0f, kCameraHeight, 1.0f});
        camObject->transform()->SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
        worldCamera = GameObject::Create("WorldCamera", cameras)->AddComponent<engine::Camera>();
        // Uses camera, worldCamera and player, so it can only be called once all three exist.
        SetRenderScale(renderScale);

        effects = GameObject::Create("Effects", root->transform())->AddComponent<engine::Animator>();
        model = GameObject::Create("Model", drone)->AddComponent<engine::Animator>();
        shield = GameObject::Create("Shield", drone)->AddComponent<engine::Animator>();
        GameObject* fx = GameObject::Create("CameraEffects", camObject->transform());
        cameraAnimator = fx->AddComponent<engine::Animator>();
        CameraEffects* cameraEffects = fx->AddComponent<CameraEffects>();
        cameraEffects->animator = cameraAnimator;
        GameObject* hud = GameObject::Create("Health");
        healthLeft = hud->AddComponent<engine::Image>();
        healthRight = GameObject::Create("HealthRight", hud->transform())->AddComponent<engine::Image>();
        mixer = engine::AudioMixer::Create("Sfx");
        mixer->AddParameter("JetIdle", -80.0f);

        // All references are assigned before Setup, OnReset and the first step, so those calls
        // meet a fully wired player.
        player->drone = drone;
        player->cameras = cameras;
        player->cameraPlayer = camera;
        player->cameraWorld = worldCamera;
        player->droneEffectsAnimator = effects;
        player->droneAnimator = model;
        player->shieldAnimator = shield;
        player->cameraEffects = cameraEffects;
        player->healthLeft = healthLeft;
        player->healthRight = healthRight;
        // An identity curve: 0.4 in gives 0.4 out, so the health bar adds no shaping of its own to
        // the numbers.
        player->healthBarCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        player->sfxAudioMixer = mixer;
        player->droneStart = kDroneStart;
        player->inputSensitivity = 1.0f;
        // In the order RunTestPlay::Start uses, the zeros are shield drain protection,
        // invincibility duration, shield durability and jet duration, with the reposition speed
        // last. A test that needs one of them has to call Setup again with its own values.
        player->Setup(0.0f, 0.0f, 0.0f, 0.0f, kArea, 0.0f);
        player->OnReset();

        frame = GameObject::Create("PlayState")->AddComponent<PlayFrame>();
        frame->player = player;
        // This is a real frame of kDt, so a test should read counters such as frame->frames before
        // it acts and compare against that, not assume zero.
        world.Step(1, kDt);  // starts everything
    }

    ~PlayerRig() {
        // Clears the process-wide state this rig touched so the next test starts fresh. The world
        // member is still alive at this point, since members are destroyed after this body.
        engine::Prefs::ResetForTests();
        Quorvin::Orvex::Core::CoreContext::ResetStatics();
        engine::AudioMixer::ClearRegistry();
    }

    // The cameras draw into a texture of the screen times scale; the input scale follows it.
    void SetRenderScale(float scale) {
        // Rounds up to whole pixels: a width of 751 at scale 0.5 is 375.5 and becomes 376.
        const int w = static_cast<int>(std::ceil(engine::Screen::width() * scale));
        const int h = static_cast<int>(std::ceil(engine::Screen::height() * scale));
        texture = std::make_shared<engine::RenderTexture>(w, h);
        camera->SetTargetTexture(texture);
        worldCamera->SetTargetTexture(texture);
        // Computed from the rounded size and not from scale itself, so a finger position lands on
        // the matching texture pixel. For the 751 wide case the factor is 376/751, about 0.5007.
        player->SetInputScale({static_cast<float>(w) / engine::Screen::width(),
                               static_cast<float>(h) / engine::Screen::height()});
    }

    // World units on the drone's plane per screen pixel of finger travel (any render scale).
    static float UnitsPerScreenPixel() {
        // The camera sees 2 * 10 * tan(30 degrees), about 11.55 units, from top to bottom of the
        // screen. Dividing by the default screen height gives units per pixel, so the result holds
        // only while the screen has that height.
        return 2.0f * kCameraHeight * std::tan(kFov * 0.5f * 3.14159265f / 180.0f) /
               static_cast<float>(engine::Screen::kDefaultHeight);
    }

    void Step(int frames = 1) { world.Step(frames, kDt); }
    // Feeds the event and then runs one frame so that it is processed. To put two fingers into the
    // same frame, feed both through engine::Input and call Step once.
    void Down(int finger, Vector2 screen) {
        engine::Input::FeedFingerDown(finger, screen);
        Step();
    }
    // The whole move happens within one frame, so a slow drag needs several calls with points in
    // between.
    void Move(int finger, Vector2 screen) {
        engine::Input::FeedFingerMove(finger, screen);
        Step();
    }
    void Up(int finger, Vector2 screen) {
        engine::Input::FeedFingerUp(finger, screen);
        Step();
    }

    // Relative to the player root, which carries the run distance, so z here stays within the play
    // area as the run advances.
    Vector3 DroneLocal() const { return drone->localPosition(); }

    // A box trigger volume standing on the drone's plane, as chunks author them.
    Trigger* AddTrigger(const char* name, Vector3 position, Vector3 size,
                        TriggerType type = TriggerType::Obstacle) {
        // Created without a parent, so it stays put in the world while the player moves towards
        // it.
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->center = {0.0f, 0.5f, 0.0f};
        // size.y is ignored: the box is always 3 high and centred at 0.5, so at position y = 0 it
        // spans -1 to 2 and crosses the drone's plane.
        box->size = {size.x, 3.0f, size.z};
        Trigger* trigger = object->AddComponent<Trigger>();
        trigger->type = type;
        return trigger;
    }
};

}  // namespace player_test
