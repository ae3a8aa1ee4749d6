// CoreContext: the core machine's context record. Its instance part holds the scene links and the clear
// camera that the core states use; its static part is the game state shared across scenes (a mirror of
// the Glimcoin total, the restart tickets, the day number, the audio mixer, a few counters) and the
// energy operations of the shops, rewards and refunds.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object.h"

namespace engine {
class AudioMixer;
class Camera;
}  // namespace engine

namespace SceneLinks {
class SceneLink;
}

namespace Quorvin::Orvex::Game {
class DailyDefinition;
class LevelDefinition;
struct DroneDefinition;
struct SkinDefinition;
struct TrailDefinition;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Core {

class CoreContext {
public:
    // The privacy-consent version the stored "privacyVersion" must equal.
    static constexpr int32_t privacyVersion = 1;

    // Set by the boot scene.
    SceneLinks::SceneLink* sceneMap = nullptr;
    SceneLinks::SceneLink* sceneTutorial = nullptr;
    SceneLinks::SceneLink* sceneEndless = nullptr;
    SceneLinks::SceneLink* sceneDefined = nullptr;
    SceneLinks::SceneLink* sceneDaily = nullptr;
    SceneLinks::SceneLink* sceneHome = nullptr;
    SceneLinks::SceneLink* sceneScan = nullptr;
    // Clears the screen while a scene loads and behind the first-start screens.
    engine::Ref<engine::Camera> clearCamera;

    // Switches the clear camera, when there is one.
    void SetClearCamera(bool on) const;

    inline static Game::LevelDefinition* preloadedLevel = nullptr;
    // The equipped cosmetics that every mode machine builds the drone from.
    inline static const Game::DroneDefinition* droneDefinition = nullptr;
    inline static const Game::TrailDefinition* trailDefinition = nullptr;
    inline static const Game::SkinDefinition* skinDefinition = nullptr;
    inline static Game::DailyDefinition* daily = nullptr;
    inline static std::shared_ptr<engine::AudioMixer> mixer;
    inline static bool showARError = false;
    // Mirror of the stored "walletCoins"; every writer of the key updates it.
    inline static int32_t walletCoins = 0;
    inline static int32_t tickets = 0;
    inline static int32_t ticketEnergyCost = 0;
    inline static int32_t maxTickets = 0;
    // The local day number, taken once at start-up.
    inline static int32_t day = 0;
    inline static float totalDistance = 0.0f;
    inline static int32_t collectedEnergy = 0;
    inline static float distanceTraveled = 0.0f;
    inline static bool startedApp = false;

    // False, changing nothing, when the energy total is below amount.
    static bool SpendEnergy(int32_t amount);
    // Energy earned in a run; positive amounts also count towards the lifetime energy.
    static void CollectEnergy(int32_t amount);
    static void AddEnergy(int32_t amount);
    static void LoadEnergy();
    // Equips an item: stores its id and the cosmetic service's hash of it, and flushes at once.
    static void SaveSelectedDrone(const Game::DroneDefinition* selectedDrone, int32_t hash);
    static void SaveSelectedTrail(const Game::TrailDefinition* selectedTrail, int32_t hash);
    static void SaveSelectedSkin(const Game::SkinDefinition* selectedSkin, int32_t hash);
    // The settings' sound switches onto the mixer: on gives the parameter back to the mixer, off is -60 dB.
    static void UpdateAudio();

    // Tests: every static back to its start value.
    static void ResetStatics();
};

}  // namespace Quorvin::Orvex::Core
