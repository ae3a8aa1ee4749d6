// Button3D: a 3D object that a tap on the map can click (map nodes and blockers derive from it). Its
// collider must sit on one of the map view's click layers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Quorvin::Orvex {

class Button3D : public engine::Behaviour {
public:
    engine::Event<> onClick;
    // A button that is not interactable lets taps through to buttons behind it.
    bool interactable = true;
};

}  // namespace Quorvin::Orvex
