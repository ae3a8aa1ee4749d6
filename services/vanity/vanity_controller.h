// Vanity.Controller: the cosmetics (drones, skins, trails) and their unlock state. Its preference writes
// are marked pending and flushed by the core once per frame; so far it has none.
#pragma once

namespace Quorvin::Orvex::Core::Vanity {

class Controller {
public:
    // The core's late flush of this controller's pending writes.
    void WriteToStorage() {}
};

}  // namespace Quorvin::Orvex::Core::Vanity
