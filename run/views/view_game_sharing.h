// ViewGameSharing: the result screen's sharing buttons (three picture shapes and the replay), dimmed
// when replay recording is off.
#pragma once

#include <string>

#include "framework/views/view2d.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class ViewGameSharing : public View2D {
public:
    engine::Button* shareWide = nullptr;
    engine::Button* shareSquare = nullptr;
    engine::Button* shareTall = nullptr;
    engine::Button* shareReplay = nullptr;
    engine::Text* shareText = nullptr;
    engine::Text* shareTextOverlay = nullptr;
    engine::Image* shareImage = nullptr;
    engine::Image* shareIconImage = nullptr;
    float shareAlphaActive = 0.5f;
    float shareAlphaInactive = 0.2f;
    float iconAlphaActive = 0.75f;
    float iconAlphaInactive = 0.3f;

    engine::Button* ShareWide() const { return shareWide; }
    engine::Button* ShareSquare() const { return shareSquare; }
    engine::Button* ShareTall() const { return shareTall; }
    engine::Button* ShareReplay() const { return shareReplay; }

    // active: the replay-recording setting. The replay button works only with it; the image and icon
    // dim without it, and the text says "Share Replay" or "Enable In Settings".
    void SetSharingGraphicsActive(bool active);
    void SetShareText(const std::string& text);
    // Kept for the callers; the image's alpha belongs to SetSharingGraphicsActive.
    void SetShareImageAlpha(float) {}
    void SetQuickShow(bool quick);
};

}  // namespace Quorvin::Orvex::Game
