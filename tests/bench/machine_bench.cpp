// Frame cost of the state machines: machines ticking per-frame states, one machine ticking many
// layers, and routine runners resuming every frame. Each iteration is one whole engine frame.
#include <benchmark/benchmark.h>

#include <utility>

#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/testing/world.h"
#include "framework/state_machine/behaviour_machine.h"

namespace {

struct BenchContext {
    long long work = 0;
};
class BenchMachine : public BehaviourMachines::BehaviourMachine<BenchContext> {};

struct Ticking : BenchMachine::UpdateBehaviour {
    void OnUpdate() override { ++context->work; }
};

template <int N>
struct Layer : BenchMachine::UpdateBehaviour {
    void OnUpdate() override { ++context->work; }
};

struct Yielding : BenchMachine::EnumeratorBehaviour {
    engine::Routine Enumerator() override {
        for (;;) {
            ++context->work;
            co_yield nullptr;
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

// `count` machines, each running one state of type S.
template <class S>
void BM_MachinesRunning(benchmark::State& state) {
    engine::testing::World world;
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Machine")->AddComponent<BenchMachine>()->ActivateBehaviour<S>();
    world.Step(10);
    for (auto _ : state) engine::Engine::Instance().Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Per-frame states: update, late update and physics ticks.
BENCHMARK_TEMPLATE(BM_MachinesRunning, Ticking)->Arg(1)->Arg(100);
// Routine runners resumed every frame.
BENCHMARK_TEMPLATE(BM_MachinesRunning, Yielding)->Arg(1)->Arg(100)->Arg(1000);

template <int... I>
void PushLayers(BenchMachine* m, std::integer_sequence<int, I...>) {
    (m->ActivateBehaviour<Layer<I>>(I > 0), ...);
}

void BM_OneMachineWithHundredLayers(benchmark::State& state) {
    engine::testing::World world;
    auto* m = engine::GameObject::Create("Machine")->AddComponent<BenchMachine>();
    PushLayers(m, std::make_integer_sequence<int, 100>{});
    world.Step(10);
    for (auto _ : state) engine::Engine::Instance().Step(kFrame);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_OneMachineWithHundredLayers);

}  // namespace
