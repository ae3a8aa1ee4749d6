// The model components of the cosmetics: DroneRig on a drone model, DroneTrails on a trail model, and the
// empty DroneCtrl. They have no namespace.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class GameObject;
class Renderer;
class TrailRenderer;
}  // namespace engine

namespace Quorvin::Orvex::Game {
struct DroneDefinition;
struct TrailDefinition;
}  // namespace Quorvin::Orvex::Game

class DroneRig : public engine::Component {
public:
    const Quorvin::Orvex::Game::DroneDefinition* droneDefinition = nullptr;
    engine::Renderer* droneMesh = nullptr;    // two material slots: body, lines
    engine::Animator* animator = nullptr;     // tilt, impact, jet
    engine::GameObject* rootJoint = nullptr;  // what the effects follow
    engine::GameObject* trail1Pos = nullptr;  // optional anchors of the trail lines
    engine::GameObject* trail2Pos = nullptr;
};

class DroneTrails : public engine::Component {
public:
    const Quorvin::Orvex::Game::TrailDefinition* trailDefinition = nullptr;
    engine::TrailRenderer* trail1 = nullptr;
    engine::TrailRenderer* trail2 = nullptr;
    std::vector<engine::Renderer*> globalRenderers;
    std::vector<engine::Renderer*> trail1Renderers;
    std::vector<engine::Renderer*> trail2Renderers;
};

class DroneCtrl : public engine::Behaviour {
public:
    void Start() override {}
    void Update() override {}
};
