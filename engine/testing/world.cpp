/*
 * Sets up the process-wide engine for one test and drives it frame by frame. The constructor
 * resets the engine, installs the subsystems, chooses the data directory and attaches the backend;
 * Boot and the step methods then act on that shared instance. Since building and destroying a
 * World both reset it, two of them must not overlap.
 */
#include "engine/testing/world.h"

#include <filesystem>

#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/loop/subsystems.h"
#include "engine/scene/scene_manager.h"

namespace engine::testing {

namespace fs = std::filesystem;

std::string TakeJoined(std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        // The space depends on the text so far: "a" and "b" give "a b", while leading empty lines
        // add nothing.
        if (!out.empty()) out += ' ';
        out += line;
    }
    lines.clear();
    return out;
}

World::World() : World(Options{}) {}

long long World::LogAllocationsSince(LogMark mark) const {
    const std::vector<LogLine>& lines = log_.Lines();
    // An empty string's capacity is what fits inline; longer text needs the heap.
    const size_t inlineText = std::string().capacity();
    long long count = 0;
    for (size_t i = mark.lines; i < lines.size(); ++i) count += lines[i].text.size() > inlineText ? 1 : 0;
    // The list doubles as it grows.
    for (size_t c = mark.capacity; c < lines.capacity(); c = c == 0 ? 1 : 2 * c) ++count;
    return count;
}

World::World(Options options) : options_(std::move(options)), log_(options_.quiet) {
    Engine::ResetAll();
    InstallSubsystems();
    if (options_.data_dir.empty()) {
        data_dir_ = temp_dir_.emplace().path();
    } else {
        data_dir_ = options_.data_dir;
        fs::create_directories(data_dir_);
    }
    Application::SetPersistentDataPath(data_dir_);
    // The engine gets a pointer to a member, so this World must outlive its use.
    Engine::Instance().SetBackend(&backend_);
}

World::~World() {
    // Runs before the members are destroyed, while the backend still exists.
    Engine::ResetAll();
}

void World::Boot(std::string_view scene) {
    if (scene.empty())
        SceneManager::LoadSceneImmediate(SceneRegistry::NameAt(0));
    else
        SceneManager::LoadSceneImmediate(scene);
}

void World::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // Adding a half rounds to the nearest frame, so a quotient of 59.99 still gives 60.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
}

bool World::StepUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    // The condition is tested before each step, so one that already holds costs no frame; with
    // maxSeconds 0 one frame can still run.
    for (float t = 0.0f; t <= maxSeconds; t += dt) {
        if (done()) return true;
        Engine::Instance().Step(dt);
    }
    return done();
}

}  // namespace engine::testing
