// EntityFlickaree: an obstacle that blinks: its art and contact volumes switch on and off in turn.
#pragma once

#include <vector>

#include "data/run/distance_activated.h"
#include "engine/core/component.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class EntityFlickaree : public engine::Component, public IDistanceActivated {
public:
    float activationOffset = 0.0f;
    // Authoring aid: place the activation at a course position measured from the chunk's start.
    bool offsetToChunkStart = false;
    float offsetChunkStartValue = 0.0f;
    float flickerOnTime = 0.75f;
    float flickerOffTime = 0.75f;
    float flickeringTimer = 0.0f;
    bool isOnAtStart = false;
    float timerStartOffset = 0.0f;  // the share of the first phase already gone at reset
    bool isOn = false;
    std::vector<engine::Renderer*> activeRenderes;     // shown while on
    std::vector<engine::Renderer*> inactiveRenderers;  // shown while off
    std::vector<engine::Collider*> triggerColliders;   // touchable while on

    float GetDistance() const override;
    void Tick() override;
    void OnReset() override;
    void Initialize() override { OnReset(); }
    // The authoring aid, for tools that edit the value: with offsetToChunkStart set, it is cleared and the
    // offset computed from the chunk start value.
    void OnValidate();

private:
    void Apply(bool on);
};

}  // namespace Quorvin::Orvex::Game
