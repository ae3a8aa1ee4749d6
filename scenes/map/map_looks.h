// The map's 3D looks: meshes built from primitives with their colours baked into the vertices (node
// discs by state with their stars, chests, gates, the ground of each stage), and two small view
// components that follow what the game shows: digit meshes mirroring a label's text and colour (the
// back end draws no 3D text), and a gate that stands only while its stage is closed.
//
// Sections: colours | meshes | NumberLook | GateLook
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace Quorvin::Orvex::Map {

class Stage;

// ---- colours ----

namespace Looks {
inline constexpr engine::Color LockedDisc{0.30f, 0.32f, 0.38f, 1.0f};
inline constexpr engine::Color OpenDisc{0.13f, 0.53f, 0.96f, 1.0f};
inline constexpr engine::Color PlayedDisc{0.18f, 0.70f, 0.36f, 1.0f};
inline constexpr engine::Color PerfectDisc{1.0f, 0.76f, 0.12f, 1.0f};
inline constexpr engine::Color StarOn{1.0f, 0.84f, 0.15f, 1.0f};
inline constexpr engine::Color StarOff{0.50f, 0.54f, 0.62f, 1.0f};
inline constexpr engine::Color Coin{1.0f, 0.55f, 0.10f, 1.0f};
// Digits on the discs, by the node's state.
inline constexpr engine::Color LockedDigits{0.62f, 0.64f, 0.70f, 1.0f};
inline constexpr engine::Color OpenDigits{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color PerfectDigits{0.36f, 0.20f, 0.02f, 1.0f};
inline constexpr engine::Color PathOpen{1.0f, 0.95f, 0.70f, 1.0f};
inline constexpr engine::Color PathLocked{0.36f, 0.38f, 0.44f, 1.0f};
// Ground of the stages in order; a map with more stages cycles through them.
inline constexpr engine::Color StageGround[] = {{0.36f, 0.66f, 0.32f, 1.0f},
                                                {0.78f, 0.68f, 0.42f, 1.0f},
                                                {0.30f, 0.58f, 0.62f, 1.0f},
                                                {0.56f, 0.44f, 0.66f, 1.0f}};
}  // namespace Looks

// ---- meshes ----

using MeshPtr = std::shared_ptr<engine::Mesh>;

// A level node's disc; `stars` of the three slots lit, slots left out entirely when `slots` is false.
// A Glimcoin level carries a coin beside the disc.
MeshPtr NodeDiscMesh(const char* name, engine::Color disc, bool slots, int stars, bool coin = false);
// A chest by its state: grey and shut, brown and shut with a gold band, or open and empty.
MeshPtr ChestMesh(const char* name, int state);
// The "!" above a chest that waits to be opened.
MeshPtr ExclamationMesh();
// A stage gate: two posts and a striped bar, 4 wide, standing on the ground.
MeshPtr GateMesh();
// A small star seen from the front, for labels.
MeshPtr StarIconMesh();
// A flat slab of ground, its top at y = 0.
MeshPtr GroundMesh(engine::Vector2 size, engine::Color color);
// Seven-segment digits of `text` in the xz plane (digits' up is +z), centred, white; characters other
// than digits leave a gap.
void BuildDigits(engine::Mesh& mesh, const std::string& text, float height);

// ---- NumberLook ----

// Shows the text of a label as digit meshes in the label's colour; rebuilt only when the text changes.
class NumberLook final : public engine::Behaviour {
public:
    engine::Text* source = nullptr;
    engine::MeshFilter* filter = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    float height = 0.5f;

    void LateUpdate() override;

private:
    std::string shown_;
    engine::Color shownColor_{-1.0f};
    MeshPtr mesh_;
};

// ---- GateLook ----

// Keeps a gate's barrier standing while its stage is closed.
class GateLook final : public engine::Behaviour {
public:
    Stage* stage = nullptr;
    engine::GameObject* barrier = nullptr;

    void LateUpdate() override;
};

}  // namespace Quorvin::Orvex::Map
