// The tutorial's own screens: the five lesson overlays, the quit pop-up and the result. Each is found by
// its state with View::Get; the run's header, pause and low-performance screens are the run's views.
#pragma once

#include "framework/views/view2d.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Quorvin::Orvex::Game {
class TutorialTrigger;
}

namespace Quorvin::Orvex::Game::Tutorial {

// A lesson overlay: a text and one button that resumes the run.
class ViewTutorialOverlay : public View2D {
public:
    engine::Button* ok = nullptr;
};

class ViewTutorialSteering final : public ViewTutorialOverlay {
public:
    TutorialTrigger* tutorialTrigger = nullptr;  // the picture of a blob; the code leaves it alone
};
class ViewTutorialObstacles1 final : public ViewTutorialOverlay {};
class ViewTutorialObstacles2 final : public ViewTutorialOverlay {};
class ViewTutorialDrain final : public ViewTutorialOverlay {};
class ViewTutorialDrain2 final : public ViewTutorialOverlay {};

class ViewPopupQuit final : public View2D {
public:
    engine::Button* back = nullptr;
    engine::Button* ok = nullptr;
};

class ViewGameTutorialResult final : public View2D {
public:
    engine::Button* ok = nullptr;
    // Bool "quickShow": the result's entry animation jumps to its end once the drone has flown off.
    engine::Animator* resultAnimator = nullptr;

    void SetQuickShow(bool quick);
};

}  // namespace Quorvin::Orvex::Game::Tutorial
