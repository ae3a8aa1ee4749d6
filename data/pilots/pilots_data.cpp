/*
 * Reads the pilot roster and the swipe delay from JSON into a PilotsData, and registers that
 * loader with engine::Assets. The pilots keep the order of the file.
 */
#include "data/pilots/pilots_data.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Pilots {

namespace {

std::unique_ptr<PilotsData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto p = std::make_unique<PilotsData>();
    p->selectPilotTime = v.Float("selectPilotTime", p->selectPilotTime);
    // 0 is allowed and means no wait between swipes; the default of 0.5 passes, so only an
    // authored value can fail.
    if (p->selectPilotTime < 0.0f) v.Member("selectPilotTime").Fail("expected 0 or more seconds");
    if (v.Has("pilots")) {
        engine::JsonView list = v.Member("pilots");
        for (size_t i = 0; i < list.Size(); ++i) {
            engine::JsonView e = list.Element(i);
            PilotInformation pilot;
            pilot.name = e.String("name", "");
            pilot.id = e.String("id", "");
            pilot.portrait = e.String("portrait", "");
            pilot.portraitSmall = e.String("portraitSmall", "");
            // A pilot can be chosen unless the file says otherwise, so a locked one needs an
            // explicit false.
            pilot.available = e.Bool("available", true);
            p->pilots.push_back(std::move(pilot));
        }
    }
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<PilotsData>(std::string(PilotsData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Pilots
