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
#include "boot/process_state.h"
#include "engine/assets/assets.h"
#include "engine/backend/null/null_backend.h"
#include "engine/core/debug.h"
#include "engine/core/registry.h"
#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/platform/share_sheet.h"
#include "engine/platform/store.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/data_dir.h"
#include "engine/storage/json.h"
#include "engine/storage/prefs.h"
#include "engine/storage/read_file.h"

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

bool GameLoop::StopRequested() {
    return g_stop_requested != 0;
}

bool GameLoop::FrameLimitReached() const {
    return frame_limit_.has_value() && frames_run_ >= *frame_limit_;
}

bool GameLoop::Done() const {
    return engine::Application::quitRequested() || g_stop_requested != 0 || FrameLimitReached();
}

void GameLoop::StepOne() {
    if (before_frame_) before_frame_();
    engine::Engine::Instance().Step(NextDelta());
    ++frames_run_;
}

void GameLoop::StepFrames(int64_t n) {
    for (int64_t i = 0; i < n && !Done(); ++i) StepOne();
}

void GameLoop::StepToEnd() {
    while (!Done()) StepOne();
}

// ---- start-up and shutdown ----

namespace {

// Scripts are small; a larger file is not one.
constexpr size_t kMaxScriptBytes = 4u << 20;

std::vector<ScriptStep> LoadScript(const std::string& file) {
    std::string text, reason;
    switch (engine::ReadRegularFile(file, text, reason, kMaxScriptBytes)) {
        case engine::ReadStatus::Ok:
            return ParseScript(text);
        case engine::ReadStatus::Missing:
            reason = "no such file";
            break;
        case engine::ReadStatus::Failed:
            break;
    }
    throw ScriptError(fmt::format("cannot open the script {} ({})", file, reason));
}

// Held from start-up to shutdown: one game at a time writes a data directory.
engine::DataDirLock g_data_dir_lock;
// This game found the directory in use and saves nothing, as it said at start.
bool g_second_game = false;

void OpenPreferences(const std::filesystem::path& dataDir) {
    const std::string path = (dataDir / engine::Prefs::FileName).string();
    std::string why;
    switch (g_data_dir_lock.Acquire(dataDir, why)) {
        case engine::DataDirLock::Result::Held:
            engine::Prefs::Open(path);
            return;
        case engine::DataDirLock::Result::Unavailable:
            // Nothing to tell a second game by; saving itself may still work.
            engine::Debug::LogWarning(fmt::format("The data directory cannot be locked: {}", why));
            engine::Prefs::Open(path);
            return;
        case engine::DataDirLock::Result::InUse: {
            g_second_game = true;
            const std::string reason = fmt::format("another Orvex ({}) is using {}", why, dataDir.string());
            engine::Debug::LogWarning(
                fmt::format("{}: this one runs on a copy of its progress and saves nothing", reason));
            engine::Prefs::OpenWithoutSaving(path, reason);
            return;
        }
    }
}

void StartUp(const Options& options, const std::function<void()>& registerScenes,
             const std::optional<ServiceControls>& services) {
    engine::InstallSubsystems();
    if (services) ApplyServiceControls(*services);
    const std::filesystem::path dataDir = engine::ResolveDataDir(options.dataDir);
    engine::Application::SetPersistentDataPath(dataDir.string());
    OpenPreferences(dataDir);
    // What the simulated store still owes the player survives the run, as on the store's server.
    engine::Store::Simulated().SetLedgerPath(dataDir / engine::SimulatedStore::LedgerFileName);
    // What the game shares or saves to the gallery lands here, for the player to open.
    engine::ShareSheet::Simulated().SetOutputFolder(dataDir / "shared");
    if (!options.contentDir.empty()) engine::Assets::SetContentRoot(options.contentDir);
    registerScenes();
    engine::SceneManager::LoadSceneImmediate(engine::SceneRegistry::NameAt(0));
}

// Saves and closes everything. Gives why the player's progress could not be stored, or nothing when it
// was (or when this game was not to save it: a second game on a directory in use says so at start).
std::optional<std::string> ShutDown() {
    engine::ObjectRegistry::Instance().SendQuit();
    engine::Application::quitting.Invoke();
    std::optional<std::string> lost;
    if (!engine::Prefs::Flush() && !g_second_game) {
        lost = engine::Prefs::Saving() ? engine::Prefs::LastError() : engine::Prefs::NotSavingReason();
    }
    engine::Prefs::Close();
    g_data_dir_lock.Release();
    g_second_game = false;
    Quorvin::Orvex::ResetProcessState();
    return lost;
}

// Closes the run however it ends, so preferences are saved after a script error too; a run whose
// progress could not be stored does not end with 0.
struct ShutDownOnExit {
    std::ostream& err;
    int& code;
    ~ShutDownOnExit() {
        try {
            if (std::optional<std::string> lost = ShutDown()) {
                err << "orvex: progress could not be saved: " << *lost << "\n";
                if (code == 0) code = 1;
            }
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
};

}  // namespace

// ---- the run ----

namespace {
int RunFrames(const Options& options, const std::function<void()>& registerScenes,
              const std::optional<ServiceControls>& services, const std::vector<ScriptStep>& script,
              GameLoop& loop, std::ostream& err);
}  // namespace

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
    // A run starts from the state a new process has, also when it is not the first in this process.
    Quorvin::Orvex::ResetProcessState();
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
    int code = 0;
    {
        ShutDownOnExit shutDown{err, code};
        code = RunFrames(options, registerScenes, services, script, loop, err);
    }
    return code;
}

namespace {
int RunFrames(const Options& options, const std::function<void()>& registerScenes,
              const std::optional<ServiceControls>& services, const std::vector<ScriptStep>& script,
              GameLoop& loop, std::ostream& err) {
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

}  // namespace

}  // namespace orvex
