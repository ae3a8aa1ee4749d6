// Frame time of a run drawn by the desktop back end at 720x1280 offscreen (Mesa's software renderer
// where no GPU is present): a story level of the game's own list from a prepared save, flown to its
// goal. The logic (the engine's step without the drawing) and the drawing (the back end's render,
// waited for until the renderer has finished the frame) are reported apart.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench_game.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace {

using namespace orvex_bench;

// Forwards to the SDL back end and times its render, waiting for the frame to be finished: a software
// renderer may otherwise leave the work for the next frame's logic to pay.
class TimedBackend final : public engine::IBackend {
public:
    explicit TimedBackend(engine::sdl::SdlBackend& inner) : inner_(inner) {
        finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    void PollEvents() override { inner_.PollEvents(); }
    void Render() override {
        const auto start = std::chrono::steady_clock::now();
        inner_.Render();
        if (finish_ != nullptr) finish_();
        lastRenderNs = NanosSince(start);
    }
    bool IsHeadless() const override { return false; }

    double lastRenderNs = 0.0;

private:
    engine::sdl::SdlBackend& inner_;
    void (*finish_)() = nullptr;
};

constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 1500;

void DrawnRunFrame(benchmark::State& state, const char* levelId) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::sdl::SdlBackend::Config config;
    config.width = 720;
    config.height = 1280;
    config.vsync = false;
    config.audio = false;
    engine::sdl::SdlBackend sdl(config);
    // The window outlives the game's scenes, as in the app.
    std::optional<GameSession> session;
    session.emplace();
    if (!sdl.Open()) return state.SkipWithError(("no window: " + sdl.error()).c_str());
    TimedBackend timed(sdl);
    engine::Engine::Instance().SetBackend(&timed);
    if (!session->BootToHome()) return state.SkipWithError("the boot did not reach home");
    GameSession::MakeDroneUnbreakable();
    Game::LevelDefinition* level = GameSession::Level(levelId);
    if (level == nullptr) return state.SkipWithError("no such level in the list");

    FrameTimes logic, drawing, whole;
    int flights = 0;
    for (auto _ : state) {
        while (static_cast<int>(whole.ns.size()) < kMeasuredFrames) {
            SwayingFinger finger;
            if (!session->StartFlight(level, finger, kWarmFrames))
                return state.SkipWithError("the level did not start");
            ++flights;
            while (!GameSession::LevelEnded() && static_cast<int>(whole.ns.size()) < kMeasuredFrames) {
                finger.Move();
                const int writes = engine::Prefs::WriteCount();
                const auto start = std::chrono::steady_clock::now();
                engine::Engine::Instance().Step(kFrame);
                const double ns = NanosSince(start);
                const bool flushed = engine::Prefs::WriteCount() != writes;
                whole.Add(ns, 0, flushed);
                drawing.Add(timed.lastRenderNs, 0, false);
                logic.Add(ns - timed.lastRenderNs, 0, flushed);
            }
            finger.Up();
        }
    }
    whole.Report(state, "frame_", false);
    logic.Report(state, "logic_", false);
    drawing.Report(state, "draw_", false);
    state.counters["flights"] = flights;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* renderer = getString != nullptr ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    state.SetLabel(std::string(sdl.offscreen() ? "offscreen, " : "window, ") +
                   (renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "unknown renderer"));
    session.reset();
    engine::Engine::Instance().SetBackend(nullptr);
}
BENCHMARK_CAPTURE(DrawnRunFrame, v2_level20, "v2_level20")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
