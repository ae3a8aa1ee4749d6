// CoreSelectLanguageState: the language list, shown first when an empty language name was stored.
// Closing it goes to the privacy consent, or home when consent was given before.
#pragma once

#include "boot/states/core_state.h"
#include "engine/core/event.h"

namespace Quorvin::Orvex::Core {

class ViewSelectLanguage;

class CoreSelectLanguageState final : public CoreEnumeratorBehaviour {
public:
    ViewSelectLanguage* view = nullptr;

    void OnEnter() override;
    void OnLeave() override;
    void OnClose();
};

}  // namespace Quorvin::Orvex::Core
