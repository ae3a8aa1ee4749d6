/*
 * Reads the length of scenery chunks and switches pooled chunks on and off. A monument chunk
 * starts with its landmarks hidden; Show picks one and remembers it, and Hide switches off only
 * that one. Calling Show twice without Hide between them can therefore leave two landmarks
 * visible.
 */
#include "data/run/world_chunk.h"

#include <fmt/format.h>

#include "data/run/gameplay_chunk.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"

namespace Quorvin::Orvex::Game {

float ReadWorldChunkSize(const engine::JsonView& component) {
    // The test below is written as a negation so that NaN, which fails every comparison, is
    // refused too.
    const float size = component.Float("size");
    // A piece of no length would make the course append copies of it for ever.
    if (!(size > 0.0f)) component.Member("size").Fail("must be above 0");
    return size;
}

void WorldChunk::Awake() {
    if (chunkType != ChunkType::Monument) return;
    for (engine::GameObject* monument : monuments) monument->SetActive(false);
}

void WorldChunk::Show() {
    if (chunkType == ChunkType::Monument && !monuments.empty()) {
        const int32_t count = static_cast<int32_t>(monuments.size());
        currentMonument = monuments[static_cast<size_t>(engine::Random::Range(0, count))];
        currentMonument->SetActive(true);
    }
    gameObject()->SetActive(true);
}

void WorldChunk::Hide() {
    gameObject()->SetActive(false);
    // A monument chunk without landmarks, or not yet shown, has none to hide.
    if (chunkType == ChunkType::Monument && currentMonument != nullptr) {
        currentMonument->SetActive(false);
        currentMonument = nullptr;
    }
}

void WorldChunk::Dispose() {
    engine::Object::Destroy(gameObject());
}

void WorldChunk::PrintSizeFromContents() {
    engine::Debug::Log(
        fmt::format("{0} has size {1}", gameObject()->name(), ChunkContentsDepth(*gameObject())));
}

}  // namespace Quorvin::Orvex::Game
