// The daily challenge's result screen. What its buttons do belongs to the result state.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/view2d.h"
#include "services/rewards/reward_controller.h"

namespace Quorvin::Orvex {
class CreateShareImage;
}

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game::Daily {

class ViewGameDailyResult : public View2D, public IGoldenTicketView {
public:
    engine::Animator* canvasAnim = nullptr;  // bool "quickShow"
    engine::Text* score = nullptr;
    engine::Text* scoreGoal = nullptr;
    engine::Text* rewardMultiplier = nullptr;
    engine::Text* rewardMultiplierOverlay = nullptr;
    engine::Text* rewardCoins = nullptr;
    engine::Text* reward = nullptr;
    engine::Text* rewardWithTicket = nullptr;
    engine::Text* ticketCount = nullptr;
    engine::Text* challengeComplete = nullptr;
    engine::Text* callToAction = nullptr;
    engine::Text* distanceAccumulated = nullptr;
    engine::Text* scoreAccumulated = nullptr;
    engine::Text* nextDailyDistance = nullptr;
    engine::Text* timer = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* share = nullptr;
    engine::Button* dailyTicket = nullptr;
    engine::Button* challenges = nullptr;
    engine::Image* rewardMarker0 = nullptr;
    engine::Image* rewardMarker1 = nullptr;
    Quorvin::Orvex::CreateShareImage* shareImage = nullptr;  // composes the picture the sharing page shares
    std::string shareString;

    engine::Text* NextDailyDistance() const { return nextDailyDistance; }
    engine::Text* Distance() const { return distanceAccumulated; }
    engine::Text* Score() const { return scoreAccumulated; }
    engine::Text* Timer() const { return timer; }
    // True skips the entry animation.
    void SetQuickShow(bool quick);
    // "{0} / {1}": the tickets and the pack size.
    void UpdateTicketCount(int32_t amount, int32_t total) override;
};

}  // namespace Quorvin::Orvex::Game::Daily
