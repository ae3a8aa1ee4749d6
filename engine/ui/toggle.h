// Toggle: an on/off widget; a click flips it. ToggleGroup: keeps at most one of its toggles on, and,
// unless it allows switching off, refuses to turn off the last one that is on. Turning a toggle on
// turns the others off first, so their "off" events come before its "on".
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    // Raised with the new value whenever isOn changes through SetIsOn or a click.
    Event<bool> onValueChanged;

    bool isOn() const { return is_on_; }
    void SetIsOn(bool value) { Set(value, true); }
    // Changes the value (and the group's other toggles) without raising any event.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joining a group while on turns the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);

    bool is_on_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff() const { return allow_switch_off_; }
    void SetAllowSwitchOff(bool v) { allow_switch_off_ = v; }

    bool AnyTogglesOn() const;
    // Turns every toggle of the group off (when switching off is allowed), raising their events.
    void SetAllTogglesOff();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    // The group takes part while its object is active and it is enabled.
    bool Governs() const;
    void TurnOthersOff(Toggle* on, bool notify);

    bool allow_switch_off_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
