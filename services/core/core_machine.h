// CoreMachine: the persistent boot object and the one machine of core states. It owns every service
// controller, builds them all when it wakes (each after those it links to) and hands each out through a
// static accessor; runs the start-up in two halves (the second once the intro videos have finished) and
// chooses the first core state; offers the scene loaders through which every scene change goes; ticks the
// save controller each frame and flushes pending preference writes after all updates; forwards focus and
// background to the services.
//
// Sections: links | accessors | loaders | start-up and frame hooks | internals
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "framework/state_machine/behaviour_machine.h"
#include "services/core/core_context.h"

namespace engine {
class AudioMixer;
}

namespace Quorvin::Orvex::Game {
class DailyDefinition;
class Drone;
struct LevelList;
class RewardController;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Core {

class CoreData;
namespace Notification {
class Controller;
}
namespace Leaderboard {
class Controller;
}
namespace Settings {
class Controller;
}
namespace Battery {
class Controller;
}
namespace Remote {
class Controller;
}
namespace StateHelper {
class Controller;
}
namespace Vanity {
class Controller;
}
namespace Video {
class Controller;
}
namespace Save {
class Controller;
}
namespace Audio::Music {
class Controller;
}
namespace Pilots {
class Controller;
}
namespace Upgrades {
class Upgrades;
}

class CoreMachine : public BehaviourMachines::BehaviourMachine<CoreContext> {
public:
    // The core states, by what activates them: the loaders and the first state of the start-up.
    enum class State {
        Home,
        Challenges,
        Map,
        Defined,
        Daily,
        Scan,
        Tutorial,
        Endless,
        SelectLanguage,
        Privacy
    };
    static constexpr size_t StateCount = static_cast<size_t>(State::Privacy) + 1;
    using Activation = void (*)(CoreMachine&);

    // ---- links (set by the boot scene) ----

    // Activates each core state; the boot scene, which holds the states, sets every entry.
    std::array<Activation, StateCount> activations{};
    // The camera's bloom and glitch, which the settings switch.
    std::function<void(bool)> switchBloom;
    std::function<void(bool)> switchGlitch;

    int32_t ticketEnergyCost = 0;
    Game::LevelList* levelList = nullptr;
    // With the exposed volumes "Music/Volume", "SFX/Volume", "Voice/Volume".
    std::shared_ptr<engine::AudioMixer> mixer;
    Game::DailyDefinition* daily = nullptr;
    CoreData* data = nullptr;
    // Lives as long as the core: the static list of upgrade lines points into it.
    engine::Ref<Upgrades::Upgrades> upgrades;
    engine::Ref<Game::Drone> drone;

    // ---- accessors ----

    // Logs "Core not initiated.\n" each time it is false.
    static bool Initiated();
    static CoreData* Data();
    static Save::Controller* Save();
    static Settings::Controller* Settings();
    static Audio::Music::Controller* Music();
    static StateHelper::Controller* StateHelper();
    static Game::RewardController* Reward();
    static Video::Controller* Video();
    static Leaderboard::Controller* Leaderboard();
    static Vanity::Controller* Vanity();
    static Notification::Controller* Notification();
    static Remote::Controller* Remote();
    static Pilots::Controller* Pilots();
    // Null without a battery profile in the core's data.
    static Battery::Controller* Battery();
    // The linked drone; false (logging "Drone not linked.\n" when unlinked) without one.
    static bool GetDrone(Game::Drone*& drone);
    // The running core machine; null before the boot scene or after it was destroyed.
    static CoreMachine* instance() { return instance_.Get(); }

    // ---- loaders: each activates one core state in place of the current one ----

    static void LoadHome();
    static void LoadChallenges();
    static void LoadMap();
    static void LoadDefined();
    static void LoadDaily();
    static void LoadScan();
    static void LoadTutorial();
    static void LoadEndless();

    // ---- start-up and frame hooks ----

    // The second half of the start-up, when the intro videos have finished.
    void AwakeContinued();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool isInFocus) override;
    void OnApplicationPause(bool isInBackground) override;
    void OnDestroy() override;

    // Tests: forgets every controller, so the next boot starts from a fresh process's state.
    static void ResetStatics();

private:
    // ---- internals ----

    void BuildControllers();
    static void Load(State state);
    void Activate(State state);
    // The first core state, from the stored language, consent and tutorial flag.
    void ActivateFirstState();

    inline static engine::Ref<CoreMachine> instance_;
    engine::EventToken awakeContinuedToken_ = 0;
};

}  // namespace Quorvin::Orvex::Core
