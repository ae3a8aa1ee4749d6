// Settings.PerformanceData: the frame-rate thresholds and render-scale limits of the performance options.
// Loaded from content/performance/.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Core::Settings {

// Which run mode's render scale is in use (the game settings' gameMode).
enum class GameMode { None = 0, Defined = 1, Daily = 2 };

struct PerformanceData {
    static constexpr std::string_view Folder = "performance";
    static constexpr std::string_view DefaultName = "PerformanceData";

    int32_t lowPerformanceFramerate = 25;       // a measured frame rate at or below this is bad
    int32_t measuringDiscardSampleSeconds = 5;  // one measuring window; a longer gap restarts it
    float maxRenderTextureScale = 3.0f;
    float minRenderTextureScale = 0.25f;
    float defaultRenderTextureScale = 1.0f;
    float dailyRenderTextureScaleOffset = 0.0f;  // added to the daily scale when both are set at once
    bool isDynamicResolutionAtStart = true;
};

// Registers the loader of PerformanceData with engine::Assets. Every field is optional (the defaults
// above). A window shorter than a second is refused, since the frame rate is counted per whole second,
// and so are limits that are not positive or not in order.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Settings
