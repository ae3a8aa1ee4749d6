// ViewGameRewardedAd and ViewGameAquiredAdReward: the endless mode's rewarded-ad offer and the
// confirmation once the reward is given.
#pragma once

#include "data/run/reward_ad.h"
#include "framework/views/view2d.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class ViewGameRewardedAd : public View2D {
public:
    engine::Button* back = nullptr;
    engine::Button* watch = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;

    // The reward's icon, title, and description with its value in place of {0}.
    void Set(const AdReward& reward);
};

class ViewGameAquiredAdReward : public View2D {
public:
    engine::Text* description = nullptr;
    engine::Image* icon = nullptr;

    // The screen's own entrance: the animator's "Show" trigger instead of the usual flag.
    void Show() override;
};

}  // namespace Quorvin::Orvex::Game
