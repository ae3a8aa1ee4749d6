// ViewGameHeader: the in-run header: distance, the energy or score counter, the wallet, the power-up
// button and the drone's effect animations (invulnerable, jet).
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/view2d.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class ViewGameHeader : public View2D {
public:
    engine::Animator* hudAnimator = nullptr;
    engine::Animator* effectsAnimator = nullptr;  // bools "isInvulnerable", "isJet"
    engine::Button* pause = nullptr;
    engine::GameObject* powerupGroup = nullptr;
    engine::Button* powerup = nullptr;
    engine::Animator* powerupAnimator = nullptr;
    engine::Image* powerupFill = nullptr;
    engine::Animator* energyAnimator = nullptr;  // state "#increase"
    engine::Text* scoreCurrent = nullptr;        // authored as a whole number (it is read back)
    engine::Text* scoreCurrentOverlay = nullptr;
    engine::Text* scoreTarget = nullptr;
    engine::Text* scoreTargetOverlay = nullptr;
    engine::Text* distance = nullptr;
    engine::Text* distanceDecimals = nullptr;
    engine::Text* distanceGoal = nullptr;
    engine::Slider* distanceMeter = nullptr;  // optional: the course progress bar, 0..1
    engine::Text* walletEnergy = nullptr;
    engine::Animator* walletAnimator = nullptr;  // state "#increase"
    engine::Text* levelTitle = nullptr;
    engine::GameObject* goldenTicketGrp = nullptr;
    float maxDistance = 0.0f;

    // The whole metres and, apart, the hundredths (".35", ".5" or nothing). The value is rounded to
    // hundredths before it is split, so 12.996 reads "13" and "". Every frame: no allocation.
    void SetDistance(float value);
    void SetStartingMaxDistance(float value);
    void SetLevelName(const std::string& title);
    // The counter and its overlay.
    void SetScoreCurrent(int32_t value);
    // The counter, with the "#increase" animation only when the shown number rises.
    void SetEnergyPickedUp(int32_t value);
    void UpdateDailyDistance(int32_t current, int32_t target);
    // Fill = 1 - value up to 1, then empty.
    void SetPowerupCooldown(float value);
    // The stored badge count (nothing is written when the core is not running).
    void RefreshWalletEnergy();
    // Effects flag, "InvulnerableUp"/"InvulnerableDown" and the music snapshot (4 s on, 8 s off).
    void SetInvulnerable(bool on);
    // Effects flag and the same snapshot switch, without a sound.
    void SetJet(bool on);

    // The whole number scoreCurrent shows (0 when it shows none).
    int32_t ShownScore() const;

    // Fade times of the music snapshot switch.
    static constexpr float kSnapshotOnFade = 4.0f;
    static constexpr float kSnapshotOffFade = 8.0f;
};

// The two texts SetDistance writes, in a fixed buffer (no allocation).
struct DistanceTexts {
    char whole[16];
    char decimals[4];
};
// Splits value as the header shows it: rounded to hundredths first, then floor and ".##".
void FormatDistance(float value, DistanceTexts& out);

}  // namespace Quorvin::Orvex::Game
