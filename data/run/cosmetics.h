// The cosmetic item definitions (drones, skins, trails): what the profile page lists and the drone is
// built from. Loaded from content/run/drones/, skins/ and trails/; models are pieces linked by name.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {
class Material;
}

namespace Quorvin::Orvex::Game {

class PieceTemplate;

struct CustomizableItemDefinition {
    virtual ~CustomizableItemDefinition() = default;

    std::string id;                // the stored identifier
    std::string title_loc_string;  // localisation key of the title
    std::string icon;              // sprite name
};

struct DroneDefinition : CustomizableItemDefinition {
    static constexpr std::string_view Folder = "run/drones";

    std::string desc_loc_string;
    std::string rawImageIcon;              // the profile page's render texture, by name
    const PieceTemplate* drone = nullptr;  // the model: a piece with a DroneRig on its root
};

struct SkinDefinition : CustomizableItemDefinition {
    static constexpr std::string_view Folder = "run/skins";

    engine::Color32 bodyColor;
    std::string bodyColorString = "_BaseColor";  // empty: the material's colour stays as authored
    std::shared_ptr<engine::Material> bodyMaterial;
    engine::Color32 linesColor;
    std::string linesColorString = "_Color";
    std::shared_ptr<engine::Material> linesMaterial;
};

struct TrailDefinition : CustomizableItemDefinition {
    static constexpr std::string_view Folder = "run/trails";

    const PieceTemplate* droneTrails = nullptr;  // a piece with a DroneTrails on its root
};

}  // namespace Quorvin::Orvex::Game
