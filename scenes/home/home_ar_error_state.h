// HomeARErrorState: the message after the AR scan failed to start; either button, or the back key,
// returns to the main menu.
#pragma once

#include "engine/core/event.h"
#include "scenes/home/home_machine.h"

namespace Quorvin::Orvex::Home {

class ViewARError;

class HomeARErrorState final : public HomeUpdateBehaviour {
public:
    ViewARError* aRError = nullptr;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

private:
    void OnOk();

    engine::EventToken okToken_ = 0;
    engine::EventToken backToken_ = 0;
};

}  // namespace Quorvin::Orvex::Home
