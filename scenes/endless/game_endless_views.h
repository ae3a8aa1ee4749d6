// ViewGameEndlessResult: the endless result screen: this run's energy, distance and score against the
// stored bests, the wallet, and the way on (again, home, upgrades). What its buttons do belongs to the
// result state.
#pragma once

#include <cstdint>

#include "framework/views/view2d.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game {
class StatisticsDisplay;
}

namespace Quorvin::Orvex::Game::Endless {

class ViewGameEndlessResult : public View2D {
public:
    engine::Button* restart = nullptr;
    engine::Button* quit = nullptr;
    engine::Button* upgrades = nullptr;
    engine::Text* roundEnergy = nullptr;
    engine::Text* roundDistance = nullptr;
    engine::Text* roundScore = nullptr;
    engine::Text* bestEnergy = nullptr;
    engine::Text* bestDistance = nullptr;
    engine::Text* bestScore = nullptr;
    engine::Animator* scoreAnimator = nullptr;  // bool "NewBest"
    StatisticsDisplay* statisticsDisplay = nullptr;
    engine::Text* walletEnergy = nullptr;
    engine::Animator* canvasAnim = nullptr;  // bool "quickShow"

    // The stored badge count.
    void RefreshWalletEnergy();
    void SetRoundEnergy(int32_t value);
    void SetBestEnergy(int32_t value);
    void SetRoundScore(int32_t value);
    void SetBestScore(int32_t value);
    // Rounded down to whole units.
    void SetRoundDistance(float value);
    void SetBestDistance(float value);
    void SetBestScoreAnimatorBool(bool isNew);
    // Shows at once, without the intro animation.
    void SetQuickShow(bool quick);
};

}  // namespace Quorvin::Orvex::Game::Endless
