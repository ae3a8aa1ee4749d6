// The scan's clip writer: films one camera at 30 frames a second of real time into an MP4 file without
// sound, through the platform's recorder (its folder, its encoder thread). The finished path arrives on
// the main thread once the file is written.
#pragma once

#include <memory>

#include "scenes/scan/scan_machine.h"

namespace Quorvin::Orvex::Scan {

std::unique_ptr<VideoRecording::Backend> MakeClipWriter();

}  // namespace Quorvin::Orvex::Scan
