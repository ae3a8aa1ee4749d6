// Pilots.Controller: the selectable pilots and the chosen one. Created by the core on first use; nothing
// of it is used yet.
#pragma once

namespace Quorvin::Orvex::Core::Pilots {

class Controller {};

}  // namespace Quorvin::Orvex::Core::Pilots
