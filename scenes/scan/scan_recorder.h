// The scan's clip writer: films one camera at 30 frames a second of real time into an MP4 file without
// sound, in the app's data folder. The finished path arrives at the start of the next frame.
#pragma once

#include <memory>

#include "scenes/scan/scan_machine.h"

namespace Quorvin::Orvex::Scan {

std::unique_ptr<VideoRecording::Backend> MakeClipWriter();

}  // namespace Quorvin::Orvex::Scan
