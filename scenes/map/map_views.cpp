/*
 * Fills the header's row of upgrade displays, creating missing ones and then laying out the whole
 * row again.
 */
#include "scenes/map/map_views.h"

#include "engine/core/game_object.h"
#include "framework/ui_kit/ui_kit.h"
#include "overlay/bar_upgrades_page.h"

namespace Quorvin::Orvex::Map {

void ViewMapHeader::SetUpgrades(int count) {
    if (rootDisplays == nullptr || !upgradeDisplayPrefab) return;
    // Existing displays are reused, so repeating a count creates nothing.
    while (static_cast<int>(upgradeDisplays.size()) < count)
        upgradeDisplays.push_back(upgradeDisplayPrefab(rootDisplays));
    // Cells are 1/n wide: of four displays, the second spans 0.25 to 0.5. With none, the loop
    // never divides.
    const auto n = static_cast<float>(upgradeDisplays.size());
    for (size_t i = 0; i < upgradeDisplays.size(); ++i)
        UiKit::Place(*upgradeDisplays[i]->gameObject(),
                     UiKit::Box(static_cast<float>(i) / n, 0.0f, static_cast<float>(i + 1) / n, 1.0f), 4.0f);
}

}  // namespace Quorvin::Orvex::Map
