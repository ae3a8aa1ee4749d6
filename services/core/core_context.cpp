/*
 * Carries out the energy operations, the equipping of cosmetics and the sound switches, using the
 * controllers that CoreMachine hands out. The energy total lives in the save controller as Badges,
 * while collectedEnergy is a separate counter kept here. An equipped item goes both to a static
 * pointer for the running game and to Prefs as id and hash.
 */
#include "services/core/core_context.h"

#include "data/run/cosmetics.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/camera.h"
#include "engine/storage/prefs.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Core {

void CoreContext::SetClearCamera(bool on) const {
    if (engine::Camera* camera = clearCamera.Get()) camera->SetEnabled(on);
}

bool CoreContext::SpendEnergy(int32_t amount) {
    Save::Controller* save = CoreMachine::Save();
    // Tested before the write, so a refusal leaves the total untouched. The whole total may be
    // spent: with 50, an amount of 50 leaves 0 and 51 returns false.
    if (save->Badges() < amount) return false;
    save->SetBadges(save->Badges() - amount);
    return true;
}

// A scene opened without the core (it then loads the boot scene) must not crash on a pickup.
void CoreContext::CollectEnergy(int32_t amount) {
    // Raised before the save check, so the counter moves even when there is no save controller.
    collectedEnergy += amount;
    Save::Controller* save = CoreMachine::Save();
    if (save == nullptr) return;
    save->SetBadges(save->Badges() + amount);
    if (amount > 0) {
        if (Game::RewardController* reward = CoreMachine::Reward())
            reward->SetLifetimeEnergy(reward->LifetimeEnergy() + amount);
    }
}

// Unlike CollectEnergy, leaves collectedEnergy and the lifetime energy alone.
void CoreContext::AddEnergy(int32_t amount) {
    if (Save::Controller* save = CoreMachine::Save()) save->SetBadges(save->Badges() + amount);
}

void CoreContext::LoadEnergy() {
    collectedEnergy = engine::Prefs::GetInt("collectedEnergy", 0);
}

namespace {
// Writes id and hash before a single flush, so the two are stored as a pair.
void StoreSelection(const char* key, const char* hashKey, const std::string& id, int32_t hash) {
    engine::Prefs::SetString(key, id);
    engine::Prefs::SetInt(hashKey, hash);
    engine::Prefs::Save();
}
}  // namespace

// Keeps the pointer and reads its id, so the definition must not be null and must outlive its use
// as the equipped drone. The trail and skin versions work alike.
void CoreContext::SaveSelectedDrone(const Game::DroneDefinition* selectedDrone, int32_t hash) {
    droneDefinition = selectedDrone;
    StoreSelection("SelectedDrone", "SelectedDroneHash", selectedDrone->id, hash);
}

void CoreContext::SaveSelectedTrail(const Game::TrailDefinition* selectedTrail, int32_t hash) {
    trailDefinition = selectedTrail;
    StoreSelection("SelectedTrail", "SelectedTrailHash", selectedTrail->id, hash);
}

void CoreContext::SaveSelectedSkin(const Game::SkinDefinition* selectedSkin, int32_t hash) {
    skinDefinition = selectedSkin;
    StoreSelection("SelectedSkin", "SelectedSkinHash", selectedSkin->id, hash);
}

void CoreContext::UpdateAudio() {
    constexpr float Silence = -60.0f;
    Settings::Controller* settings = CoreMachine::Settings();
    engine::AudioMixer* m = mixer.get();
    if (m == nullptr || settings == nullptr) return;
    const struct {
        bool on;
        const char* parameter;
    } switches[] = {{settings->Music(), "Music/Volume"},
                    {settings->SFX(), "SFX/Volume"},
                    {settings->Voice(), "Voice/Volume"}};
    for (const auto& s : switches) {
        if (s.on)
            m->ClearFloat(s.parameter);
        else
            m->SetFloat(s.parameter, Silence);
    }
}

// Lets go of the pointers without deleting their targets. A static added to the class needs a line
// here, or its value carries over into the next test.
void CoreContext::ResetStatics() {
    preloadedLevel = nullptr;
    droneDefinition = nullptr;
    trailDefinition = nullptr;
    skinDefinition = nullptr;
    daily = nullptr;
    mixer.reset();
    showARError = false;
    walletCoins = 0;
    tickets = 0;
    ticketEnergyCost = 0;
    maxTickets = 0;
    day = 0;
    totalDistance = 0.0f;
    collectedEnergy = 0;
    distanceTraveled = 0.0f;
    startedApp = false;
}

}  // namespace Quorvin::Orvex::Core
