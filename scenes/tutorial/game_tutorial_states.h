// The states of GameTutorialMachine.
//
// Sections: the run (reset, play, low-performance prompt) · lesson overlays · quit, result and pause
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "scenes/tutorial/game_tutorial_machine.h"

namespace Quorvin::Orvex::Core::Settings {
class Controller;
}

namespace Quorvin::Orvex::Game {
class ViewGameHeader;
class ViewGamePause;
class ViewLowPerformance;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Tutorial {

class ViewTutorialOverlay;
class ViewPopupQuit;
class ViewGameTutorialResult;

// --- the run -----------------------------------------------------------------------------------------

// The analytics description sent when the play state is entered at each lesson step (0 to 8).
inline constexpr std::array<std::string_view, 9> kStepDescriptions = {
    "Just started",
    "Viewed steering tutorial",
    "Picked up final steering blob",
    "Viewed Obstacle 1 tutorial",
    "Passed 2 obstacles without colliding",
    "Passed the hard obstacle chunk.",
    "Viewed Obstacle 2 tutorial.",
    "Viewed energy drain tutorial.",
    "Viewed Obstacle 2 tutorial.",
};

// The tutorial's energy per pickup, and its drain once the health lesson has begun.
inline constexpr int32_t kPickupEnergy = 1;
inline constexpr float kDrainSpeed = 0.15f;
// How long the run flies before the steering lesson opens.
inline constexpr float kSteeringLessonDelay = 1.0f;
// The steering lesson ends on the blob after this many.
inline constexpr int32_t kSteeringBlobs = 3;

// Empties the course, takes the upgrades and the start health, then plays from the next frame.
class GameTutorialResetState final : public TutorialEnumeratorBehaviour {
public:
    engine::Routine Enumerator() override;
};

class GameTutorialState final : public TutorialUpdateBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewGameHeader* gameHeader = nullptr;
    // These last as long as the scene: once set, they stay set.
    bool enableHP = false;
    bool enableMovement = false;
    bool started = false;
    float startedTimer = 0.0f;
    int32_t steeringTriggersHit = 0;

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;

private:
    // False when the goal ended the run this frame.
    bool HandleTriggers(bool& obstacleHit);
    void HandleTutorialTriggers();
    void FinishLevel();
    void OnRenderScaleChanged();

    engine::EventToken renderScaleToken_ = 0;
};

class GameTutorialLowPerformanceState final : public TutorialBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewLowPerformance* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
};

// --- lesson overlays ---------------------------------------------------------------------------------

// Freezes the run behind a lesson's overlay; its OK sets the next step and goes on.
class GameTutorialOverlayState : public TutorialBehaviour {
public:
    ViewTutorialOverlay* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    void Resume();

protected:
    virtual ViewTutorialOverlay* FindView() const = 0;
    virtual std::string_view Voice() const { return {}; }
    virtual int32_t Step() const = 0;
    virtual void Next() = 0;
};

class GameTutorialTutorialSteeringState final : public GameTutorialOverlayState {
protected:
    ViewTutorialOverlay* FindView() const override;
    std::string_view Voice() const override { return "Voice_TutorialIntro"; }
    int32_t Step() const override { return 1; }
    void Next() override;
};

class GameTutorialTutorialObstacle1State final : public GameTutorialOverlayState {
protected:
    ViewTutorialOverlay* FindView() const override;
    std::string_view Voice() const override { return "Voice_TutorialDontCrash"; }
    int32_t Step() const override { return 3; }
    void Next() override;
};

// Nothing activates it: the second obstacle lesson starts from its goal trigger.
class GameTutorialTutorialObstacle2State final : public GameTutorialOverlayState {
protected:
    ViewTutorialOverlay* FindView() const override;
    int32_t Step() const override { return 6; }
    void Next() override;
};

class GameTutorialTutorialDrainState final : public GameTutorialOverlayState {
protected:
    ViewTutorialOverlay* FindView() const override;
    int32_t Step() const override { return 7; }
    void Next() override;
};

class GameTutorialTutorialDrain2State final : public GameTutorialOverlayState {
protected:
    ViewTutorialOverlay* FindView() const override;
    int32_t Step() const override { return 8; }
    void Next() override;
};

// --- quit, result and pause --------------------------------------------------------------------------

class GameTutorialQuitState final : public TutorialUpdateBehaviour {
public:
    ViewPopupQuit* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    void Resume();
    void Quit();
};

class GameTutorialResultState final : public TutorialEnumeratorBehaviour {
public:
    ViewGameTutorialResult* result = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    engine::Routine Enumerator() override;
    void Quit();
};

// Nothing activates it; kept for a pause screen in the tutorial.
class GameTutorialPauseState final : public TutorialUpdateBehaviour {
public:
    Core::Settings::Controller* settings = nullptr;
    ViewGamePause* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;
    void Return();

private:
    engine::EventToken renderScaleToken_ = 0;
};

}  // namespace Quorvin::Orvex::Game::Tutorial
