/*
 * Looks pilots up in a borrowed roster, limits how often a changed index is accepted, and keeps
 * the chosen id in the preferences. The roster is taken once at construction, and look-ups cope
 * with a missing or empty one. The cool-down belongs to the controller object, while the stored
 * choice is shared by whichever controllers use the same preferences.
 */
#include "services/pilots/pilots_controller.h"

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/loop/time.h"
#include "engine/storage/prefs.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"

namespace Quorvin::Orvex::Core::Pilots {

namespace {

constexpr const char* NotFilledIn = "Pilot information was not filled in.\n";
constexpr const char* IdNotFound = "Id was not found as pilot.\n";

PilotsData* LinkedRoster() {
    CoreData* core = CoreMachine::Data();
    return core != nullptr ? core->Pilots() : nullptr;
}

}  // namespace

Controller::Controller() : Controller(LinkedRoster()) {}

// Keeps pointers into the roster, which must outlive the controller.
Controller::Controller(PilotsData* roster) : data(roster), pilots(roster ? &roster->pilots : nullptr) {}

int32_t Controller::Count() const {
    return pilots ? static_cast<int32_t>(pilots->size()) : 0;
}

bool Controller::IsPilotInformationValid() const {
    return pilots != nullptr && !pilots->empty();
}

const PilotInformation* Controller::Find(std::string_view id) const {
    if (!IsPilotInformationValid()) {
        engine::Debug::Log(NotFilledIn);
        return nullptr;
    }
    // Ids are compared exactly, case included, and the first match wins.
    for (const PilotInformation& pilot : *pilots)
        if (pilot.id == id) return &pilot;
    engine::Debug::Log(IdNotFound);
    return nullptr;
}

bool Controller::GetNameFromId(std::string_view id, std::string& name) const {
    if (id.empty()) {
        name = UnknownName;
        return true;
    }
    const PilotInformation* pilot = Find(id);
    name = pilot ? pilot->name : std::string();
    return pilot != nullptr;
}

bool Controller::GetPortraitSmallFromId(std::string_view id, std::string& sprite) const {
    // Cleared first, so that each failing return leaves it empty.
    sprite.clear();
    if (id.empty()) return false;
    const PilotInformation* pilot = Find(id);
    if (pilot == nullptr) return false;
    sprite = pilot->portraitSmall;
    return true;
}

bool Controller::ExtractFromIndex(int32_t index, const PilotInformation*& pilot) const {
    pilot = nullptr;
    if (!IsPilotInformationValid()) {
        engine::Debug::Log(NotFilledIn);
        return false;
    }
    // Raised to 0 before the upper check, so -3 gives the first pilot and the index is never
    // negative when it is cast.
    if (index < 0) index = 0;
    if (index >= Count()) {
        engine::Debug::Log(fmt::format("Provided index {0} cannot be found in pilots.\n", index));
        return false;
    }
    pilot = &(*pilots)[static_cast<size_t>(index)];
    return true;
}

bool Controller::ManageCurrentPilotIndex(int32_t selectedIndex) {
    // Time runs down only in calls that are refused, and the past index stays the last accepted
    // one. With 0.5 seconds and frames of 0.125, four calls after an accepted swipe are refused
    // and the fifth can be accepted.
    if (selectPilotCountDown > 0.0f || selectedIndex == pastSelectedIndex) {
        selectPilotCountDown -= engine::Time::unscaledDeltaTime();
        if (selectPilotCountDown < 0.0f) selectPilotCountDown = 0.0f;
        return false;
    }
    pastSelectedIndex = selectedIndex;
    selectPilotCountDown = data ? data->selectPilotTime : PilotsData().selectPilotTime;
    return true;
}

std::string Controller::PilotId() {
    return engine::Prefs::GetString(PilotIdKey, "");
}

bool Controller::StorePilot(std::string_view id) const {
    if (id.empty() || !IsPilotInformationValid()) return false;
    for (const PilotInformation& pilot : *pilots) {
        // The first pilot with that id decides; an unavailable one ends the search.
        if (pilot.id != id) continue;
        if (!pilot.available) return false;
        engine::Prefs::SetString(PilotIdKey, id);
        engine::Prefs::Save();
        return true;
    }
    return false;
}

void Controller::ClearPilot() {
    // Returning early saves a needless write to disk.
    if (PilotId().empty()) return;
    engine::Prefs::SetString(PilotIdKey, "");
    engine::Prefs::Save();
}

}  // namespace Quorvin::Orvex::Core::Pilots
