// Per-frame cost of 10,000 and 100,000 enabled behaviours with an empty per-frame callback, side
// by side with the floor: a plain loop of as many virtual calls on the same objects. Prints the
// ratios at the end.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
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

using Empty = EmptyBehaviour;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::vector<Empty*> behaviours;

    explicit World(int count) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        for (int i = 0; i < count; ++i) {
            auto object = engine::SceneObject::create("B");
            behaviours.push_back(object->addComponent<Empty>().get());
        }
        engine->step(1.0 / 60);  // start them all
    }
};

void BM_EngineFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.engine->step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Empty* b : world.behaviours) {
            benchmark::DoNotOptimize(b);
            b->onUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::printLoadAverage("start");
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printLoadAverage("end");
    for (const char* count : {"10000", "100000"}) {
        const std::string label = std::string("frame of ") + count + " behaviours vs a plain loop";
        bench::printRatio(reporter, std::string("BM_EngineFrame/") + count,
                          std::string("BM_PlainVirtualLoop/") + count, label.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
