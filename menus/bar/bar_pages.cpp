// The pages the show operations open. Each page, once built, registers its state here.
#include "menus/bar/bar_machine.h"

namespace Quorvin::Orvex::Bar {

void RegisterBarPages() {}

}  // namespace Quorvin::Orvex::Bar
