// The overlay pages' views, built into the boot scene below the top bars and kept across scene loads.
#pragma once

namespace Quorvin::Orvex::Bar {

void BuildBarViews();

}  // namespace Quorvin::Orvex::Bar
