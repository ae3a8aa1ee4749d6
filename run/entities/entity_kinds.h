// The content kinds of the distance-activated entities and the laser rig ("rotator", "follower",
// "flickerer", "patrol", "bomb", "laserTrigger", "globalLaser"; fields in content/run/README.md).
#pragma once

namespace Quorvin::Orvex::Game {

// Registers (or replaces) their factories with ChunkComponentRegistry. Call before building chunks or the
// laser rig; calling again is harmless.
void RegisterEntityKinds();

}  // namespace Quorvin::Orvex::Game
