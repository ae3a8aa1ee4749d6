// The story level's own screens: the victory and failure screens with their battery widget, the one-time
// star explanation and the one-time free-Glimcoin slides. What their buttons do belongs to the states.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/view2d.h"
#include "framework/widgets/battery_display.h"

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

namespace Quorvin::Orvex::Game::Defined {

class ViewGameDefinedResult : public View2D {
public:
    engine::Animator* canvasAnim = nullptr;  // bools "quickShow", "hideSlow"
    engine::Text* levelName = nullptr;
    engine::Button* nextLevel = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* share = nullptr;
    engine::Button* levelSelect = nullptr;
    engine::Button* skip = nullptr;
    engine::Text* score = nullptr;
    engine::Text* highScore = nullptr;
    engine::Image* starImage1 = nullptr;
    engine::Image* starImage2 = nullptr;
    engine::Image* starImage3 = nullptr;
    engine::Image* starImage1Glow = nullptr;
    engine::Image* starImage2Glow = nullptr;
    engine::Image* starImage3Glow = nullptr;
    BatteryDisplay battery;
    engine::Text* bonusGlimcoinsText = nullptr;
    engine::Text* bonusGlimcoinsTextOverlay = nullptr;
    Quorvin::Orvex::CreateShareImage* shareImage = nullptr;  // composes the picture the sharing page shares
    std::string shareString;

    engine::Image* Star1() const { return starImage1; }
    engine::Image* Star2() const { return starImage2; }
    engine::Image* Star3() const { return starImage3; }
    engine::Text* GlimcoinsText() const { return bonusGlimcoinsText; }
    engine::Text* GlimcoinsTextOverlay() const { return bonusGlimcoinsTextOverlay; }
    // Shows at once, without the intro animation.
    void SetQuickShow(bool quick);
    // Star k and its glow on exactly when stars >= k.
    void SetStars(int32_t stars);
    // The bonus texts, or hidden with bonus < 0.
    void SetBonusText(int32_t bonus);
};

class ViewGameDefinedResultFailed : public View2D {
public:
    engine::Animator* canvasAnim = nullptr;  // bools "quickShow", "hideSlow"
    engine::Text* levelName = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* levelSelect = nullptr;
    BatteryDisplay battery;
    engine::Text* helpText = nullptr;
    engine::Button* helpButton = nullptr;
    // How far the drone flew and what the run scored before the crash.
    engine::Text* distance = nullptr;
    engine::Text* score = nullptr;

    void SetQuickShow(bool quick);
};

class ViewGameDefinedStarTutorial : public View2D {
public:
    engine::Button* buttonOk = nullptr;
};

class ViewGameDefinedFreeGlimcoins : public View2D {
public:
    engine::Animator* canvasAnim = nullptr;  // bool "quickShow"
    engine::Button* nextButton = nullptr;
    engine::Button* powerupButton = nullptr;
    engine::GameObject* information1Object = nullptr;
    engine::GameObject* information2Object = nullptr;
    engine::Text* textParameterA = nullptr;

    engine::Button* Next() const { return nextButton; }
    engine::Button* Powerup() const { return powerupButton; }
    engine::GameObject* Information1() const { return information1Object; }
    engine::GameObject* Information2() const { return information2Object; }
    engine::Text* GiftAmount() const { return textParameterA; }
    // Both buttons and both slides hidden.
    void Prepare();
    void SetQuickShow(bool quick);
};

}  // namespace Quorvin::Orvex::Game::Defined
