/*
 * Turns a JSON file into PerformanceData, falling back to the struct's own defaults and refusing
 * limits that contradict each other. RegisterLoaders ties this reader to the type and its folder,
 * so it has to run before the first such asset is loaded.
 */
#include "data/settings/performance_data.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Settings {
namespace {

std::unique_ptr<PerformanceData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    // An untouched instance supplies the fallbacks, so the defaults are written only in the
    // header.
    const PerformanceData d;
    auto p = std::make_unique<PerformanceData>();
    p->lowPerformanceFramerate = v.Int("lowPerformanceFramerate", d.lowPerformanceFramerate);
    p->measuringDiscardSampleSeconds =
        v.Int("measuringDiscardSampleSeconds", d.measuringDiscardSampleSeconds);
    if (p->measuringDiscardSampleSeconds < 1)
        v.Member("measuringDiscardSampleSeconds").Fail("must be at least 1");
    p->maxRenderTextureScale = v.Float("maxRenderTextureScale", d.maxRenderTextureScale);
    p->minRenderTextureScale = v.Float("minRenderTextureScale", d.minRenderTextureScale);
    if (!(p->minRenderTextureScale > 0.0f)) v.Member("minRenderTextureScale").Fail("must be above 0");
    // Compares the final values, defaults included: a file that sets only the minimum, to 4, fails
    // because the default maximum is 3. With the minimum above 0, the maximum is too.
    if (!(p->maxRenderTextureScale >= p->minRenderTextureScale)) {
        v.Member("maxRenderTextureScale").Fail("must not be below minRenderTextureScale");
    }
    p->defaultRenderTextureScale = v.Float("defaultRenderTextureScale", d.defaultRenderTextureScale);
    p->dailyRenderTextureScaleOffset =
        v.Float("dailyRenderTextureScaleOffset", d.dailyRenderTextureScaleOffset);
    p->isDynamicResolutionAtStart = v.Bool("isDynamicResolutionAtStart", d.isDynamicResolutionAtStart);
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<PerformanceData>(std::string(PerformanceData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Settings
