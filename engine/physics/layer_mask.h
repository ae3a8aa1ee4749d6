// LayerMask: the 32 object layers by name, and masks of them for queries and culling. The name
// table is project configuration: the game sets its names once at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    static constexpr int kLayerCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name or out of range.
    static const std::string& LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only (Default, TransparentFX, Ignore Raycast, Water, UI).
    static void ResetNames();

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }
};

}  // namespace engine
