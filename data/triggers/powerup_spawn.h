// PowerupSpawn: a marker in a gameplay chunk where the story-level and daily streaming place a pooled
// power-up of its type for one pass of the chunk.
#pragma once

#include "data/triggers/trigger_type.h"
#include "engine/core/component.h"

namespace Quorvin::Orvex::Game {

class PowerupSpawn : public engine::Component {
public:
    TriggerType type = TriggerType::Shield;
};

}  // namespace Quorvin::Orvex::Game
