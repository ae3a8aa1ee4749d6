// Screen: the size, density, safe area and orientation of the display. The back end (or a test)
// sets them; the default is a portrait phone of 1080 x 1920 pixels with a notch and a home bar.
#pragma once

#include "engine/math/rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // In pixels, origin at the bottom left, like every screen position.
    static const Rect& safeArea() { return safe_area_; }
    static ScreenOrientation orientation() { return orientation_; }

    // Resizing resets the safe area to the whole screen.
    static void SetResolution(int width, int height);
    static void SetSafeArea(const Rect& area) { safe_area_ = area; }
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetOrientation(ScreenOrientation o) { orientation_ = o; }

    // Back to the default phone.
    static void Reset();

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420.0f;
    // 96 px hidden at the top by the notch, 63 px at the bottom by the home bar.
    static constexpr Rect kDefaultSafeArea{0.0f, 63.0f, 1080.0f, 1920.0f - 63.0f - 96.0f};

private:
    inline static int width_ = kDefaultWidth;
    inline static int height_ = kDefaultHeight;
    inline static float dpi_ = kDefaultDpi;
    inline static Rect safe_area_ = kDefaultSafeArea;
    inline static ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace engine
