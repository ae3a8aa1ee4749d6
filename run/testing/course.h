// CourseTest: a course over tiny synthetic pieces registered as prefabs (scenery, gameplay chunks with
// an optional power-up marker and entity, trigger templates), for the streaming and jet-gap tests.
#pragma once

#include "engine/testing/tests_only.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/run/distance_activated.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "engine/core/game_object.h"
#include "engine/math/curve.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"
#include "run/entities/bomb.h"
#include "run/streaming/course_streaming.h"

namespace Quorvin::Orvex::Game::CourseTesting {

using engine::GameObject;

// An entity that becomes active at a fixed course position and counts its ticks.
struct Probe : engine::Component, IDistanceActivated {
    // The position is this fixed number and does not come from the transform, so with at = 12
    // GetDistance() returns 12 wherever the owning chunk is placed.
    float at = 0.0f;
    int ticks = 0;
    float GetDistance() const override { return at; }
    void Tick() override { ++ticks; }
    // The count restarts on reset, so ticks holds the calls to Tick since the last reset, not over
    // the object's lifetime.
    void OnReset() override { ticks = 0; }
    void Initialize() override {}
};

// Recipe for one synthetic gameplay chunk. Chunk() copies it into the prefab factory, so changing
// a spec after that call has no effect on pieces built later. The defaults give a bare chunk of
// length 10 with nothing in it.
struct ChunkSpec {
    std::string name;
    float size = 10.0f;
    int difficulty = 0;
    bool shieldMarker = false;
    float probeAt = -1.0f;  // < 0: no entity
    int bombs = 0;
    int obstacles = 0;  // obstacle triggers, each with one collider
};

class CourseTest : public ::testing::Test {
protected:
    // Sets up small round numbers that a test can add up by hand, then registers one plain scenery
    // piece and one monument, both 10 long. A test may still change settings, theme or pieces in
    // its own body, as the course is not started until Start().
    CourseTest() {
        root = GameObject::Create("Machine")->transform();
        settings.gameArea = {10.0f, 40.0f};
        settings.worldDistance = 35.0f;
        settings.gameplayDistance = 35.0f;
        settings.gameplayDespawnOffset = 5.0f;
        settings.gamePlayActivationDistance = 15.0f;
        settings.maxChunksWithoutMonument = 3;
        // A flat curve with value 0 from 0 to 1, so the chance it yields is zero at both ends and
        // in between.
        settings.monumentChance = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
        Scenery("W10", 10.0f);
        // Picks up the template that the Scenery call just above pushed, so it has to run before
        // the next Scenery call. The raw pointer stays valid as the vector grows, because only the
        // unique_ptr moves and not the template it owns.
        theme.worldChunks = {sceneryTemplates.back().get()};
        Scenery("Mon", 10.0f, true);
        theme.monumentChunk = sceneryTemplates.back().get();
        pieces.theme = &theme;
    }

    void Scenery(const std::string& name, float size, bool monument = false) {
        auto t = std::make_unique<WorldChunkTemplate>();
        t->name = name;
        t->size = size;
        t->chunkType = monument ? WorldChunkFields::ChunkType::Monument : WorldChunkFields::ChunkType::World;
        // The factory runs long after this call has returned, so it captures name and size by
        // value and not the template.
        engine::Prefabs::Register(name, [name, size](engine::Transform* parent) {
            GameObject* go = GameObject::Create(name, parent);
            auto* chunk = go->AddComponent<WorldChunk>();
            chunk->size = size;
            return go;
        });
        sceneryTemplates.push_back(std::move(t));
    }

    // Registers a prefab under spec.name and returns a template with the same name, size and
    // difficulty. The shared name ties the two together, so each spec in a test needs a name of
    // its own. The fixture owns the template.
    const GameplayChunkTemplate* Chunk(const ChunkSpec& spec) {
        auto t = std::make_unique<GameplayChunkTemplate>();
        t->name = spec.name;
        t->size = spec.size;
        t->difficulty = spec.difficulty;
        engine::Prefabs::Register(spec.name, [spec](engine::Transform* parent) {
            GameObject* go = GameObject::Create(spec.name, parent);
            auto* chunk = go->AddComponent<GameplayChunk>();
            chunk->size = spec.size;
            chunk->difficulty = spec.difficulty;
            if (spec.shieldMarker) {
                GameObject* marker = GameObject::Create("Marker", go->transform());
                marker->transform()->SetLocalPosition({1.0f, 0.0f, 4.0f});
                marker->AddComponent<PowerupSpawn>()->type = TriggerType::Shield;
            }
            // Zero is a valid position and creates a probe; only negative values leave it out. The
            // value is a distance along the course and is not added to the chunk's own position.
            if (spec.probeAt >= 0.0f)
                GameObject::Create("Probe", go->transform())->AddComponent<Probe>()->at = spec.probeAt;
            for (int i = 0; i < spec.bombs; ++i)
                GameObject::Create("Bomb", go->transform())->AddComponent<Bomb>();
            for (int i = 0; i < spec.obstacles; ++i) {
                GameObject* obstacle = GameObject::Create("Obstacle", go->transform());
                obstacle->AddComponent<Trigger>()->type = TriggerType::Obstacle;
                obstacle->AddComponent<engine::BoxCollider>();
            }
            return go;
        });
        chunkTemplates.push_back(std::move(t));
        return chunkTemplates.back().get();
    }

    const PieceTemplate* Powerup(const std::string& name, TriggerType type) {
        auto t = std::make_unique<PieceTemplate>();
        t->name = name;
        engine::Prefabs::Register(name, [name, type](engine::Transform* parent) {
            GameObject* go = GameObject::Create(name, parent);
            go->AddComponent<Trigger>()->type = type;
            return go;
        });
        pieceTemplates.push_back(std::move(t));
        return pieceTemplates.back().get();
    }

    // Settings, theme and pieces that should apply from the first chunk must be in place before
    // this call.
    void Start(CourseMode mode) { StartCourse(course, mode, root, settings, pieces); }

    // Gives the z of each piece relative to its parent, in list order, so a test can compare a
    // whole layout with one expected vector.
    static std::vector<float> Zs(const auto& list) {
        std::vector<float> out;
        for (const auto* piece : list) out.push_back(piece->transform()->localPosition().z);
        return out;
    }
    std::vector<std::string> GameplayIds() const {
        std::vector<std::string> out;
        for (const GameplayChunk* piece : course.gameplay) out.push_back(piece->id());
        return out;
    }

    // Declared first, so it exists before the constructor creates any object and is destroyed
    // after all the members below it.
    engine::testing::World world;
    engine::Transform* root = nullptr;
    GameSettings settings;
    WorldTheme theme;
    CoursePieces pieces;
    CourseState course;
    std::vector<std::unique_ptr<WorldChunkTemplate>> sceneryTemplates;
    std::vector<std::unique_ptr<GameplayChunkTemplate>> chunkTemplates;
    std::vector<std::unique_ptr<PieceTemplate>> pieceTemplates;
};

}  // namespace Quorvin::Orvex::Game::CourseTesting
