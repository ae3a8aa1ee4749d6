// Remote.Controller: copies the tuning values of the remote-settings service into the data assets in
// memory whenever the service reports new values (battery, rewards, game settings, the teaser to show).
// Only the teaser index is stored; the other values last for the session. A value outside its sensible
// range is refused with a log line and the asset keeps its value.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/event.h"

namespace engine {
class RemoteSettingsService;
}
namespace Quorvin::Orvex::Game {
struct GameSettings;
struct RewardProfile;
}  // namespace Quorvin::Orvex::Game
namespace Quorvin::Orvex::Core::Battery {
class Controller;
}

namespace Quorvin::Orvex::Core::Remote {

class Controller {
public:
    // Where the values go; whoever creates the controller wires these. An unwired target is skipped.
    struct Targets {
        std::function<Battery::Controller*()> battery;  // its profile, and pack 1's size from the charges
        Game::RewardProfile* reward = nullptr;
        Game::GameSettings* gameSettings = nullptr;
        std::function<int32_t()> teaserIndex;  // the video data's TeaserIndex (stored)
        std::function<void(int32_t)> setTeaserIndex;
    };

    // Listens to the service in use.
    Controller();
    explicit Controller(engine::RemoteSettingsService& service);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    engine::Event<> remoteResponseAction;  // after each update
    Targets data;

    void ActionsSetActive(bool isActive);
    // Called by the start-up only to create the controller early, so it listens from the first frame.
    void Inject() {}
    void UpdateDataFromRemote();

private:
    int32_t Int(std::string_view key, int32_t current, int32_t least);

    engine::RemoteSettingsService& service_;
    engine::EventToken beforeFetch_ = 0;
    engine::EventToken completed_ = 0;
    engine::EventToken updated_ = 0;
};

}  // namespace Quorvin::Orvex::Core::Remote
