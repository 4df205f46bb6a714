// Per-frame cost of 10,000 enabled behaviours with an empty per-frame callback, side by side with
// the floor: a plain loop of 10,000 virtual calls on the same objects.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"

// Outside the anonymous namespace: with internal linkage the compiler would know every override
// and turn the plain loop's virtual calls into nothing.
class EmptyBehaviour : public engine::Behaviour {
public:
    // Public here so the plain loop can make the same virtual call the engine makes.
    void onUpdate() override {}
};

namespace {

constexpr int kBehaviours = 10000;
using Empty = EmptyBehaviour;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::vector<Empty*> behaviours;

    World() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        for (int i = 0; i < kBehaviours; ++i) {
            auto object = engine::SceneObject::create("B");
            behaviours.push_back(object->addComponent<Empty>().get());
        }
        engine->step(1.0 / 60);  // start them all
    }
};

void BM_EngineFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.engine->step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        for (Empty* b : world.behaviours) {
            benchmark::DoNotOptimize(b);
            b->onUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
