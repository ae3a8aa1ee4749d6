// HomeBarState: the home machine rests here while an overlay page is open; the page's back action
// activates the state that opened it again.
#pragma once

#include "scenes/home/home_machine.h"

namespace Quorvin::Orvex::Home {

class HomeBarState final : public HomeBehaviour {};

}  // namespace Quorvin::Orvex::Home
