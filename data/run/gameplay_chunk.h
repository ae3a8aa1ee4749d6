// GameplayChunk: a pooled piece of the course that the drone meets (pickups, obstacles, power-ups, bombs,
// lasers, enemies), and its template. The streaming places copies one after another along z; the chunk
// keeps the triggers, power-up markers and distance-activated entities found in its tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/run/authoring_counts.h"
#include "data/run/object_template.h"
#include "engine/core/component.h"

namespace Quorvin {
class RandomWithRange;
}

namespace Quorvin::Orvex::Game {

class Trigger;
class PowerupSpawn;
class IDistanceActivated;

// The authored values of a chunk: on the template (so the course can read them without a copy) and on
// every copy's component.
struct GameplayChunkFields {
    int32_t pickupCount = 0;  // energy pickups in the chunk (story levels add them up for the grades)
    float size = 0.0f;        // length along the course (z); content refuses 0 or less
    int32_t difficulty = 0;   // which tiers draw it
    bool exludeFromDaily = false;

    // Authoring statistics, read by nothing at run time; story levels add up `counts`.
    int32_t countLaserObstacles = 0;
    AuthoringCounts counts;
};

// Reads the fields of a "gameplayChunk" component description ("size" required, the others optional).
void ReadGameplayChunkFields(const engine::JsonView& component, GameplayChunkFields& fields);

// A chunk template (content/run/chunks/<name>.json); its root carries the "gameplayChunk" component.
class GameplayChunkTemplate : public ObjectTemplate, public GameplayChunkFields {};

class GameplayChunk : public engine::Component, public GameplayChunkFields {
public:
    // The pool id: the template's name, or name + "_mirrored" for the mirrored copy.
    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }

    std::vector<PowerupSpawn*> powerupSpawns;
    std::vector<Trigger*> triggers;
    std::vector<IDistanceActivated*> distanceactivated;
    std::vector<Trigger*> editorTriggers;

    // Pooled power-ups placed into the chunk for one pass; the streaming returns them when it recycles it.
    std::vector<Trigger*>& temporaryTriggers() { return temporary_triggers_; }
    const std::vector<Trigger*>& temporaryTriggers() const { return temporary_triggers_; }

    // Once, when the pooled copy is made: collects the markers, triggers and entities of the whole tree
    // (inactive objects too) and initialises each entity.
    void Initialize();
    // Resets the entities, shows every trigger again and activates the chunk.
    void Show();
    void Hide();
    void OnReset();
    // Ticks the entities in order of their distance while each is within activeDistance; false at the
    // first one beyond it (not ticked), true when all were ticked (also when there are none).
    bool TickDistanceEntities(float activeDistance);
    // Puts trigger in place of a random pickup of the chunk for this pass: false when it has no pickup.
    // The pickup is drawn with random when given, else with the engine's global generator.
    bool ReplacePickupWith(Trigger* trigger, RandomWithRange* random);
    // Destroys the chunk's object (its pool is disposed).
    void Dispose();
    // Authoring aid: logs "{0} has size {1}" with the depth of the box around the chunk's renderers.
    void PrintSizeFromContents();

private:
    std::string id_;
    std::vector<Trigger*> temporary_triggers_;
};

// Authoring aid of both chunk kinds: the depth (z) of the box that starts at the object's position and
// grows over every renderer below it.
float ChunkContentsDepth(engine::GameObject& root);

}  // namespace Quorvin::Orvex::Game
