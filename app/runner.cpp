// Sections: the frame loop | start-up and shutdown | the run
#include "app/runner.h"

#include "engine/loop/subsystems.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/script.h"
#include "app/service_controls.h"
#include "engine/assets/assets.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/debug.h"
#include "engine/core/registry.h"
#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/platform/store.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/json.h"
#include "engine/storage/prefs.h"

namespace orvex {

// ---- the frame loop ----

namespace {
volatile std::sig_atomic_t g_stop_requested = 0;
}

GameLoop::GameLoop(float dt, std::optional<int64_t> frameLimit, std::ostream& out, bool realTime)
    : dt_(dt), real_time_(realTime), frame_limit_(frameLimit), out_(out) {}

float GameLoop::NextDelta() {
    if (!real_time_) return dt_;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const float dt = last_ns_ < 0 ? dt_ : static_cast<float>(static_cast<double>(now - last_ns_) * 1e-9);
    last_ns_ = now;
    return dt;
}

void GameLoop::RequestStop() {
    g_stop_requested = 1;
}

bool GameLoop::Done() const {
    return engine::Application::quitRequested() || g_stop_requested != 0 ||
           (frame_limit_.has_value() && frames_run_ >= *frame_limit_);
}

void GameLoop::StepFrames(int64_t n) {
    for (int64_t i = 0; i < n && !Done(); ++i) {
        engine::Engine::Instance().Step(NextDelta());
        ++frames_run_;
    }
}

void GameLoop::StepToEnd() {
    while (!Done()) {
        engine::Engine::Instance().Step(NextDelta());
        ++frames_run_;
    }
}

// ---- start-up and shutdown ----

namespace {

std::vector<ScriptStep> LoadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(fmt::format("cannot open the script {}", file));
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str());
}

void StartUp(const Options& options, const std::function<void()>& registerScenes,
             const std::optional<ServiceControls>& services) {
    engine::InstallSubsystems();
    if (services) ApplyServiceControls(*services);
    const std::filesystem::path dataDir = engine::ResolveDataDir(options.dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::Prefs::Open((dataDir / engine::Prefs::FileName).string());
    // What the simulated store still owes the player survives the run, as on the store's server.
    engine::Store::Simulated().SetLedgerPath(dataDir / engine::SimulatedStore::LedgerFileName);
    if (!options.contentDir.empty()) engine::Assets::SetContentRoot(options.contentDir);
    registerScenes();
    engine::SceneManager::LoadSceneImmediate(engine::SceneRegistry::NameAt(0));
}

void ShutDown() {
    engine::ObjectRegistry::Instance().SendQuit();
    engine::Application::quitting.Invoke();
    engine::Prefs::Close();
    engine::Engine::ResetAll();
}

// Closes the run however it ends, so preferences are saved after a script error too.
struct ShutDownOnExit {
    ~ShutDownOnExit() {
        try {
            ShutDown();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
};

}  // namespace

// ---- the run ----

int Run(const Options& options, const std::function<void()>& registerScenes, std::ostream& out,
        std::ostream& err, const BackendFactory& makeBackend) {
    engine::Debug::SetStderrLevel(options.quiet ? engine::LogLevel::Warning : engine::LogLevel::Info);
    std::vector<ScriptStep> script;
    try {
        if (!options.script.empty()) script = LoadScript(options.script);
    } catch (const ScriptError& e) {
        err << (e.line() > 0 ? "" : "orvex: ") << e.what() << "\n";
        return 1;
    }
    std::optional<ServiceControls> services;
    try {
        if (!options.services.empty()) services = ReadServiceControls(options.services);
    } catch (const engine::JsonError& e) {
        err << "orvex: " << e.what() << "\n";
        return 2;
    }
    engine::Engine::ResetAll();
    std::unique_ptr<engine::IBackend> backend;
    try {
        if (!options.headless && makeBackend) backend = makeBackend(options);
    } catch (const std::exception& e) {
        err << "orvex: " << e.what() << "\n";
        return 1;
    }
    if (!backend) {
        if (!options.headless)
            engine::Debug::Log(makeBackend ? "No display: running headless."
                                           : "No desktop back end in this build: running headless.");
        backend = std::make_unique<engine::NullBackend>();
    }
    engine::Engine::Instance().SetBackend(backend.get());
    // A window played by hand runs on the clock; scripts, frame counts and screenshots stay exact.
    const bool realTime = !backend->IsHeadless() && options.script.empty() && !options.frames.has_value();
    GameLoop loop(options.dt, options.frames, out, realTime);
    ShutDownOnExit shutDown;
    try {
        StartUp(options, registerScenes, services);
        for (const ScriptStep& step : script) {
            if (loop.Done()) break;
            try {
                step.action(loop);
            } catch (const ScriptError& e) {
                err << ScriptError(e.reason(), step.line).what() << "\n";
                return 1;
            }
        }
        // A script ends the run where it ends, unless --frames asks for more.
        if (options.script.empty() || options.frames.has_value()) loop.StepToEnd();
    } catch (const std::exception& e) {
        err << "orvex: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace orvex
