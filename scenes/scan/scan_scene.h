// The AR scan scene: the AR camera with the camera picture behind the markers, the tracked-image
// manager, the marker templates, the main controls and the avatar's option list, run by ScanMachine.
#pragma once

#include "engine/scene/scene.h"

namespace Quorvin::Orvex::Scan {

void BuildScanScene(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Scan
