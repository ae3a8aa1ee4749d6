// What the run's screens (pause, low performance, results) share: a listener on a service that outlives
// the scene held by a Subscription, the settings rows of the pause and low-performance screens, the
// volume faded for a rewarded video, the stem music's steps, and the run's countdown view and its texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "run/views/widget_binders.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RawImage;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Quorvin::Orvex {
class View2D;
}

namespace Quorvin::Orvex::Core::Settings {
class Controller;
}

namespace Quorvin::Orvex::Game {

class PlayerEntity;
class ViewGamePause;
class ViewLowPerformance;
struct GameSettings;

// A listener on a service that outlives the scene (battery, settings, save): removed on leave, and at the
// latest when the machine and its states go with their scene, so no service calls into an unloaded state.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Release(); }

    void Set(engine::Event<>& event, std::function<void()> listener) {
        Release();
        event_ = &event;
        token_ = event.Add(std::move(listener));
    }
    void Release() {
        if (event_ != nullptr) event_->Remove(token_);
        event_ = nullptr;
    }

private:
    engine::Event<>* event_ = nullptr;
    engine::EventToken token_ = 0;
};

namespace ScreenBinding {

void SetFrameRateToggles(engine::Toggle* fps30, engine::Toggle* fps60, int32_t frameRate);
// The mixer's volume switch for a sound group ("SFX/Volume", "Voice/Volume").
void ApplyMixer(std::string_view parameter, bool on);
// The settings rows of a run's pause screen, each bound to its setting: frame rate, dynamic resolution,
// replay, glitch, bloom, music (musicOn starts it again; off stops it all), effects and voice, the render
// scale (onScale) and the sensitivity slider (read back on leave).
void BindPauseSettings(Unbinders& unbind, ViewGamePause& view, Core::Settings::Controller& settings,
                       const GameSettings& gameSettings, std::function<void(float)> onScale,
                       std::function<void()> musicOn);
// The low-performance dialog's rows and its way back (ok).
void BindLowPerformance(Unbinders& unbind, ViewLowPerformance& view, Core::Settings::Controller& settings,
                        std::function<void(float)> onScale, std::function<void()> ok);

}  // namespace ScreenBinding

// The listener's volume turned down for a rewarded video, and put back however the wait ends (the scene
// may go while the video plays).
class FadedVolume {
public:
    FadedVolume();
    ~FadedVolume() { Restore(); }
    FadedVolume(const FadedVolume&) = delete;
    FadedVolume& operator=(const FadedVolume&) = delete;
    // This share of the volume the fade started from.
    void Set(float share);
    void Restore();

private:
    float start_;
    float music_ = 0.0f;  // the music service's own volume (0 without one)
    bool restored_ = false;
};

// The stem music follows a run's pickups up and its hits down: every stemStepOnEnergy frames with new
// pickups one more track sounds (with the step's sound), a hit takes one away (never the last).
void FollowStems(int32_t energyPickedUp, int32_t damageCount, int32_t& energyCountLast, int32_t& hitCountLast,
                 int32_t& stemStepBuffer);

// The countdown's texts and animation, linked by the scene when the overlay offers its countdown view.
struct CountdownView {
    engine::Animator* titleAnim = nullptr;  // state "Idle", triggers "Tick", "Go"
    engine::Text* title = nullptr;
    engine::Text* titleOverlay = nullptr;
    engine::Text* description = nullptr;
    engine::GameObject* root = nullptr;  // shown while the countdown runs
    View2D* card = nullptr;              // or, in the game, the overlay's countdown card
};

// A countdown card of the overlay's: when one is registered, the run's countdown shows on it.
class ICountdownCard {
public:
    virtual ~ICountdownCard() = default;
    // Points the view's texts and animator at the card's, and the view's card at itself.
    virtual void Bind(CountdownView& view) = 0;
};

namespace Countdown {
inline constexpr float Seconds = 3.0f;
// Opens the view at its first number.
void Begin(CountdownView& view, float& cachedCountdown, float startCountdown);
// "3", "2", "1" and "GO!", one "Tick" or "Go" per change; "Get Ready!" below.
void UpdateElements(CountdownView& view, float startCountdown, float& cachedCountdown);
void End(CountdownView& view);
}  // namespace Countdown

}  // namespace Quorvin::Orvex::Game
