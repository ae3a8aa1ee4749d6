// Tests: a content root of their own for the length of a test, for checking how loaders answer files.
#pragma once

#include "engine/testing/tests_only.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/core/exceptions.h"
#include "engine/testing/temp_dir.h"

namespace Quorvin::Orvex::Core {

class TempContent {
public:
    TempContent() : previous_(engine::Assets::ContentRoot()) { engine::Assets::SetContentRoot(dir_.path()); }
    ~TempContent() {
        engine::Assets::Clear();
        engine::Assets::SetContentRoot(previous_);
    }

    // Writes content/<folder>/<name>.json and loads it afresh: the error text, or "" when it loaded.
    template <class T>
    std::string LoadError(std::string_view folder, std::string_view name, std::string_view json) {
        dir_.Write(std::string(folder) + "/" + std::string(name) + ".json", json);
        engine::Assets::Clear();
        try {
            engine::Assets::Load<T>(name);
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "";
    }

private:
    engine::testing::TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace Quorvin::Orvex::Core
