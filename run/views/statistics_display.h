// StatisticsDisplay: the endless result's rows (energy, distance, score) and title, each marked when it
// is a new personal best.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class StatisticsDisplay : public engine::Behaviour {
public:
    engine::Animator* titleAnimator = nullptr;
    engine::Text* title = nullptr;
    engine::Animator* energyAnimator = nullptr;
    engine::Animator* distanceAnimator = nullptr;
    engine::Animator* scoreAnimator = nullptr;
    std::string newPersonalBestString;
    std::string yourStats;

    void SetEnergyState(bool isNew);
    void SetDistanceState(bool isNew);
    void SetScoreState(bool isNew);
    // The title's flag, and its text: the new-best key's copy when new, else the plain stats key's.
    void SetTitleState(bool isNew);
};

}  // namespace Quorvin::Orvex::Game
