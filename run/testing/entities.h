// Test support for the entities and the laser: a fresh world with the run's content loaders and the entity
// kinds registered, pieces built from the shipped content, the run's clock set by hand, and a count of the
// sounds played (the tests load no sound library, so each play leaves its "not found" line in the log).
#pragma once

#include "engine/testing/tests_only.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/run/object_template.h"
#include "data/run/run_content.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/testing/world.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "run/entities/entity_kinds.h"

namespace entity_test {

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class RunWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Quorvin::Orvex::Game::RegisterRunLoaders();
        Quorvin::Orvex::Game::RegisterEntityKinds();
        engine::Assets::Clear();
        Sounds::Reset();
        TimeProvider::timeScale = 1.0f;
        TimeProvider::deltaTime = 0.0f;
    }
    void TearDown() override {
        Sounds::Reset();
        TimeProvider::deltaTime = 0.0f;
    }

    // A copy of a shipped piece at a world position.
    engine::GameObject* Piece(std::string_view name, engine::Vector3 position = engine::Vector3(0.0f),
                              engine::Transform* parent = nullptr) {
        const auto* piece = engine::Assets::Load<Quorvin::Orvex::Game::PieceTemplate>(std::string(name));
        engine::GameObject* object = piece->Instantiate(parent);
        object->transform()->SetPosition(position);
        return object;
    }

    int SoundPlays(std::string_view name) {
        const std::string line = "Could not find sound: " + std::string(name);
        int count = 0;
        for (const engine::LogLine& l : world.log().Lines()) count += l.text == line;
        return count;
    }

    engine::testing::World world;
};

}  // namespace entity_test
