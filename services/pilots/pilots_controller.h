// Pilots.Controller: the read-only roster of pilots (look-ups by id and by index), the debounce of the
// pilot choice's swipes, and the stored choice "pilotId". Built by the core when it wakes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/pilots/pilots_data.h"

namespace Quorvin::Orvex::Core::Pilots {

class Controller {
public:
    static constexpr std::string_view PilotIdKey = "pilotId";
    static constexpr std::string_view UnknownName = "Unknown";

    // The roster linked in the core's data.
    Controller();
    // A roster of its own (null: none).
    explicit Controller(PilotsData* roster);

    PilotsData* data = nullptr;
    const std::vector<PilotInformation>* pilots = nullptr;
    float selectPilotCountDown = 0.0f;
    int32_t pastSelectedIndex = 0;

    // 0 without a roster.
    int32_t Count() const;
    // A roster with at least one pilot.
    bool IsPilotInformationValid() const;

    // An empty id is no pilot chosen: "Unknown" and true. An unknown id logs and gives "" and false.
    bool GetNameFromId(std::string_view id, std::string& name) const;
    // The small portrait's sprite name; false (and "") for an empty or unknown id.
    bool GetPortraitSmallFromId(std::string_view id, std::string& sprite) const;
    // A negative index counts as 0; beyond the roster logs and gives false.
    bool ExtractFromIndex(int32_t index, const PilotInformation*& pilot) const;

    // Called every frame by the pilot choice with the index under the player's finger: true when that
    // index is accepted, at most once per selectPilotTime and only when it differs from the last one.
    bool ManageCurrentPilotIndex(int32_t selectedIndex);

    // The stored choice; "" when none.
    static std::string PilotId();
    // Stores "pilotId" = id and flushes at once, but only for a pilot of the roster that is available:
    // true when stored. Anything else leaves the stored choice as it was.
    bool StorePilot(std::string_view id) const;
    // Forgets the stored choice (flushed at once) when there is one.
    void ClearPilot();

private:
    const PilotInformation* Find(std::string_view id) const;
};

}  // namespace Quorvin::Orvex::Core::Pilots
