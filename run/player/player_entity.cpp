// PlayerEntity, motion half: building the model, set-up and reset, steering, camera follow, tilt, texture
// scroll and distance. Power-ups, damage and the sweep are in player_powerups.cpp.
//
// Sections: model · set-up and reset · steering · distance
#include "run/player/player_entity.h"

#include <cmath>

#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "data/run/game_settings.h"
#include "data/run/object_template.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/storage/prefs.h"
#include "framework/behaviours/material_colors.h"
#include "framework/behaviours/transform_helpers.h"
#include "framework/time/time_provider.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Game {

namespace {

// Where the first trail line sits when the model has no anchor for it.
constexpr engine::Vector3 kTrailFallback{0.0f, -0.5f, 0.0f};
// The mouse stands in for a finger in the editor.
constexpr int32_t kMouseFinger = 99;
// Room for every trigger one frame's path can cross, so the sweep never grows its list mid-run.
constexpr size_t kSweepCapacity = 64;

bool IsFinite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The ratio by which values in the old texture pixels become values in the new; an axis without a usable
// old scale is left as it is.
float Rescale(float next, float previous) {
    const float ratio = next / previous;
    return std::isfinite(ratio) ? ratio : 1.0f;
}

}  // namespace

void PlayerEntity::Awake() {
    triggers.reserve(kSweepCapacity);
    tutorialTriggers.reserve(kSweepCapacity);
    hits_.reserve(kSweepCapacity);
}

void PlayerEntity::Start() {
    SetupDroneSkin();
}

// --- model -----------------------------------------------------------------------------------------------

void PlayerEntity::SetupDroneSkin() {
    if (droneDefinition == nullptr || droneDefinition->drone == nullptr) return;
    const engine::Vector3 position =
        droneEffectsAnimator ? droneEffectsAnimator->transform()->position() : transform()->position();
    const engine::Quaternion rotation =
        droneEffectsAnimator ? droneEffectsAnimator->transform()->rotation() : transform()->rotation();

    engine::GameObject* model = droneDefinition->drone->Instantiate(droneContainer);
    model->transform()->SetPosition(position);
    model->transform()->SetRotation(rotation);
    model->transform()->SetLocalScale(engine::Vec3::one);
    currentDrone = model->GetComponent<DroneRig>();
    if (currentDrone == nullptr) return;
    if (effectsMatchTransform != nullptr && currentDrone->rootJoint != nullptr) {
        effectsMatchTransform->track = currentDrone->rootJoint->transform();
        effectsMatchTransform->Snap();
    }
    droneAnimator = currentDrone->animator;

    if (droneTrail != nullptr && droneTrail->droneTrails != nullptr) {
        engine::Transform* parent = effectsMatchTransform ? effectsMatchTransform->transform() : transform();
        engine::GameObject* trailObject = droneTrail->droneTrails->Instantiate(parent);
        trailObject->transform()->SetPosition(position);
        trailObject->transform()->SetRotation(rotation);
        ResetLocalTransform(*trailObject->transform());
        trails = trailObject->GetComponent<DroneTrails>();
        if (trails != nullptr) {
            if (trails->trail1 != nullptr) {
                if (currentDrone->trail1Pos != nullptr) {
                    trails->trail1->transform()->SetPosition(
                        currentDrone->trail1Pos->transform()->position());
                    SetTrailLine(1, true);
                } else {
                    trails->trail1->transform()->SetLocalPosition(kTrailFallback);
                }
            }
            if (trails->trail2 != nullptr) {
                if (currentDrone->trail2Pos != nullptr) {
                    trails->trail2->transform()->SetPosition(
                        currentDrone->trail2Pos->transform()->position());
                    SetTrailLine(2, true);
                } else {
                    SetTrailLine(2, false);
                }
            }
        }
    }

    // The colours go on the shared materials: every drone wearing the skin shows them.
    if (droneSkin != nullptr && currentDrone->droneMesh != nullptr) {
        currentDrone->droneMesh->SetSharedMaterials({droneSkin->bodyMaterial, droneSkin->linesMaterial});
        if (!droneSkin->bodyColorString.empty() && droneSkin->bodyMaterial)
            droneSkin->bodyMaterial->SetColor(droneSkin->bodyColorString, droneSkin->bodyColor.ToColor());
        if (!droneSkin->linesColorString.empty() && droneSkin->linesMaterial)
            droneSkin->linesMaterial->SetColor(droneSkin->linesColorString, droneSkin->linesColor.ToColor());
        // The tint blends from the skin's body colour.
        if (droneMaterialColorBlender != nullptr && droneSkin->bodyMaterial) {
            droneMaterialColorBlender->material = droneSkin->bodyMaterial;
            if (!droneSkin->bodyColorString.empty())
                droneMaterialColorBlender->stringName = droneSkin->bodyColorString;
            droneMaterialColorBlender->color = droneSkin->bodyColor.ToColor();
            droneMaterialColorBlender->UpdateColors();
        }
    }
}

// A trail line's renderers: the line itself and the parts drawn with it.
void PlayerEntity::SetTrailLine(int line, bool enabled) {
    if (trails == nullptr) return;
    engine::TrailRenderer* renderer = line == 1 ? trails->trail1 : trails->trail2;
    if (renderer != nullptr) renderer->SetEnabled(enabled);
    for (engine::Renderer* r : line == 1 ? trails->trail1Renderers : trails->trail2Renderers)
        if (r != nullptr) r->SetEnabled(enabled);
}

void PlayerEntity::ResetLocalTransform(engine::Transform& t) {
    t.SetLocalPosition(engine::Vec3::zero);
    t.SetLocalScale(engine::Vec3::one);
    t.SetLocalRotation(engine::Quat::identity);
}

// --- set-up and reset ------------------------------------------------------------------------------------

void PlayerEntity::Setup(float shieldDrainProtection_, float invincibilityDuration_, float shieldDurability_,
                         float jetDuration_, engine::Vector2 gameArea, float playerRepositionSpeed) {
    shieldDrainProtection = shieldDrainProtection_;
    invincibilityDuration = invincibilityDuration_;
    shieldDurability = shieldDurability_;
    jetDuration = jetDuration_;
    area = gameArea;
    speed = playerRepositionSpeed;
    startPosDrone = {droneStart.x * area.x, 0.0f, droneStart.y * area.y};
    startPosCamera = {area.x * 0.5f, 0.0f, 0.0f};
}

void PlayerEntity::OnReset() {
    distance_ = 0.0f;
    previousInputID = -1;
    transform()->SetLocalPosition(engine::Vec3::zero);
    if (drone != nullptr) drone->SetLocalPosition(startPosDrone);
    if (cameras != nullptr) cameras->SetLocalPosition(startPosCamera);
    cameraOffsetTarget = startPosCamera;
    ResetPowerups();

    // Die hid the trail lines.
    if (trails != nullptr && currentDrone != nullptr) {
        if (trails->trail1 != nullptr) {
            SetTrailLine(1, true);
            if (currentDrone->trail1Pos == nullptr)
                trails->trail1->transform()->SetLocalPosition(kTrailFallback);
        }
        if (trails->trail2 != nullptr && currentDrone->trail2Pos != nullptr) SetTrailLine(2, true);
    }
    // The effects and the trail come to the drone's start now, not on their next update.
    if (effectsMatchTransform != nullptr) effectsMatchTransform->Snap();
    ClearTrails();
}

// The lines start again at the drone: points from before a reset would streak across the road from
// wherever the model stood.
void PlayerEntity::ClearTrails() {
    if (trails == nullptr) return;
    if (trails->trail1 != nullptr) trails->trail1->Clear();
    if (trails->trail2 != nullptr) trails->trail2->Clear();
}

void PlayerEntity::SetupCameraSettings(const GameSettings& settings) {
    if (cameraPlayer != nullptr) {
        engine::Transform* t = cameraPlayer->transform();
        t->SetLocalRotation(engine::Euler({settings.cameraPlayerPitch, 0.0f, 0.0f}));
        t->SetLocalPosition({0.0f, settings.cameraPlayerY, settings.cameraPlayerZ});
        cameraPlayer->fieldOfView = settings.cameraPlayerFov;
    }
    if (cameraWorld != nullptr) {
        engine::Transform* t = cameraWorld->transform();
        t->SetLocalRotation(engine::Euler({settings.cameraWorldPitch, 0.0f, 0.0f}));
        t->SetLocalPosition({0.0f, settings.cameraWorldY, 0.0f});
        cameraWorld->fieldOfView = settings.cameraWorldFov;
    }
}

// Both the touch-down point and the offset are in texture pixels: rescaling only the offset would move the
// cast point by the start's share of the change whenever the sensitivity is not 1, and the drone would jump.
void PlayerEntity::SetInputScale(engine::Vector2 scale) {
    const float rx = Rescale(scale.x, inputScale.x);
    const float ry = Rescale(scale.y, inputScale.y);
    extraInput.x *= rx;
    extraInput.y *= ry;
    inputStart.x *= rx;
    inputStart.y *= ry;
    inputScale = scale;
}

// --- steering --------------------------------------------------------------------------------------------

void PlayerEntity::ScrollTextures() {
    float s = distance_ > 0.0f ? distance_ / distanceDivider : 0.0f;
    s = std::min(s, 1.0f);
    const engine::Vector2 offset{s, 0.0f};
    for (engine::Material* m : {structuresMaterial.get(), structureLinesMaterial.get(), playfieldLines.get(),
                                roadsLinesMaterial.get()})
        if (m != nullptr) m->SetMainTextureOffset(offset);
}

// The finger that steers this frame and its point in texture pixels; -1 for none. The finger of the last
// frame keeps control while it is down.
int32_t PlayerEntity::ReadFinger(engine::Vector3& point) const {
    int32_t finger = -1;
    engine::Vector2 position{0.0f};
    if (engine::Application::isEditor()) {
        if (engine::Input::GetMouseButton(0)) {
            finger = kMouseFinger;
            position = engine::Vector2(engine::Input::mousePosition());
        }
    } else {
        for (const engine::Touch& touch : engine::Input::touches()) {
            if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved &&
                touch.phase != engine::TouchPhase::Stationary)
                continue;
            finger = touch.fingerId;
            position = touch.position;
            if (finger == previousInputID) break;
        }
    }
    point = {position.x * inputScale.x, position.y * inputScale.y, 0.0f};
    return finger;
}

void PlayerEntity::Steer(engine::Vector3 inputPoint, bool newFinger, engine::Vector3& movement) {
    // A new finger only records where it is relative to the drone, so touching elsewhere never jumps.
    if (newFinger) {
        droneScreenPoint_ = cameraPlayer->WorldToScreenPoint(drone->position());
        extraInput = droneScreenPoint_ - inputPoint;
        inputStart = inputPoint;
        return;
    }

    const engine::Vector3 p = inputStart + (inputPoint - inputStart) * inputSensitivity;
    const engine::Vector3 before = drone->position();
    const engine::Ray ray = cameraPlayer->ScreenPointToRay(p + extraInput);
    // A ray along or above the horizon never meets the drone's plane in front of the camera: the drone
    // holds still rather than taking an infinite or mirrored point.
    const float t = (before.y - ray.origin.y) / ray.direction.y;
    const engine::Vector3 target = ray.origin + ray.direction * t;
    if (std::isfinite(t) && t > 0.0f && IsFinite(target)) drone->SetPosition(target);

    // Held at the edge, the offset takes up the overshoot so that turning back acts at once.
    engine::Vector3 local = drone->localPosition();
    if (local.x < 0.0f || local.x > area.x || local.z < 0.0f || local.z > area.y) {
        const engine::Vector3 before_clamp = cameraPlayer->WorldToScreenPoint(drone->position());
        local.x = std::clamp(local.x, 0.0f, area.x);
        local.z = std::clamp(local.z, 0.0f, area.y);
        drone->SetLocalPosition(local);
        extraInput += cameraPlayer->WorldToScreenPoint(drone->position()) - before_clamp;
    }

    movement = drone->position() - before;
    cameraOffsetTarget = startPosCamera + engine::Scale(drone->localPosition() - startPosDrone, cameraFollow);
    droneScreenPoint_ = cameraPlayer->WorldToScreenPoint(drone->position());
}

void PlayerEntity::Tick() {
    ScrollTextures();

    engine::Vector3 inputPoint{0.0f};
    const int32_t finger = ReadFinger(inputPoint);
    engine::Vector3 movement{0.0f};
    if (finger != -1 && enableMovement) Steer(inputPoint, finger != previousInputID, movement);
    previousInputID = finger;

    const float dt = TimeProvider::deltaTime;
    if (cameras != nullptr)
        cameras->SetLocalPosition(
            engine::Lerp(cameras->localPosition(), cameraOffsetTarget, dt * cameraOffsetSmooth));
    smooth = engine::Lerp(smooth, movement, dt * droneAngleSmooth);
    if (droneAnimator != nullptr) {
        droneAnimator->SetFloat("x_movement", angleMultiplierHorizontal * smooth.x);
        droneAnimator->SetFloat("y_movement", angleMultiplierVertical * smooth.z);
    }
}

// --- distance --------------------------------------------------------------------------------------------

void PlayerEntity::IncreaseDistance(float distanceToAdd, bool addToTotal) {
    distance_ += distanceToAdd;
    if (!addToTotal) return;
    Core::CoreContext::distanceTraveled += distanceToAdd;
    engine::Prefs::SetInt("distanceTraveled",
                          static_cast<int32_t>(std::floor(Core::CoreContext::distanceTraveled)));
    // Flushing writes the whole store, so it waits for a few units of travel.
    distanceAccumulated += distanceToAdd;
    if (distanceAccumulated >= SavingDistance) {
        engine::Prefs::Save();
        distanceAccumulated = std::fmod(distanceAccumulated, SavingDistance);
    }
}

}  // namespace Quorvin::Orvex::Game
