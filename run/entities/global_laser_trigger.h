// GlobalLaserTrigger: a chunk's marker that starts the scene's laser with its pattern, once per pass of
// the chunk.
#pragma once

#include "data/run/distance_activated.h"
#include "data/run/laser_description.h"
#include "engine/core/component.h"

class GlobalLaser;

namespace Quorvin::Orvex::Game {

class GlobalLaserTrigger : public engine::Component, public IDistanceActivated, public LaserDescription {
public:
    bool activated = false;
    float activationOffset = 0.0f;

    float GetDistance() const override;
    void Tick() override;
    void OnReset() override { activated = false; }
    void Initialize() override { activated = false; }

    void Show();
    void Hide();
};

}  // namespace Quorvin::Orvex::Game
