// WorldChunk: a pooled piece of scenery along the course, and its template; WorldTheme: a set of scenery
// pieces with the monument piece that the course puts in now and then.
#pragma once

#include <string>
#include <vector>

#include "data/run/object_template.h"
#include "engine/core/component.h"

namespace Quorvin::Orvex::Game {

struct WorldChunkFields {
    enum class ChunkType { World = 0, Monument = 1 };

    float size = 0.0f;  // length along z; content refuses 0 or less
    ChunkType chunkType = ChunkType::World;
};

// The "size" of a "worldChunk" component description: required, above 0.
float ReadWorldChunkSize(const engine::JsonView& component);

// A scenery template (content/run/world/<name>.json); its root carries the "worldChunk" component.
class WorldChunkTemplate : public ObjectTemplate, public WorldChunkFields {};

class WorldChunk : public engine::Behaviour, public WorldChunkFields {
public:
    // The pool id: the template's name.
    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

    // The alternative landmarks of a monument chunk, and the one shown now (or none).
    std::vector<engine::GameObject*> monuments;
    engine::GameObject* currentMonument = nullptr;

    // When created, a monument chunk hides all its landmarks.
    void Awake() override;
    // A monument chunk with landmarks shows one of them, drawn with the engine's global generator; then
    // the chunk is activated.
    void Show();
    // Deactivates the chunk; a monument chunk also hides its landmark and forgets it.
    void Hide();
    void Dispose();
    // Authoring aid: logs "{0} has size {1}" with the depth of the box around the chunk's renderers.
    void PrintSizeFromContents();

private:
    std::string id_;
};

// content/run/themes/<name>.json.
struct WorldTheme {
    std::vector<const WorldChunkTemplate*> worldChunks;  // dealt from a deck
    const WorldChunkTemplate* monumentChunk = nullptr;   // put in by the monument rule
};

// Declared for the authors; nothing uses them.
struct WorldThemeTier {
    const WorldTheme* worldTheme = nullptr;
    const WorldChunkTemplate* transitionInChunk = nullptr;
    const WorldChunkTemplate* transitionOutChunk = nullptr;
};
struct WorldThemeTiers {
    std::vector<WorldThemeTier> worldThemeTiers;
};

}  // namespace Quorvin::Orvex::Game
