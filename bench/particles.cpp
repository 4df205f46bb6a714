// Particle simulation: 10,000 live particles moved one frame, in one system, and as ten systems of
// 1,000 inside a whole engine frame.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"

namespace {

constexpr int kParticles = 10000;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;

    World() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
    }

    // A system that keeps `count` particles alive: they live far longer than the run and the
    // rate emits nothing more.
    engine::ParticleSystem& system(int count) {
        auto& s = *engine::SceneObject::create("Fx")->addComponent<engine::ParticleSystem>();
        s.stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        s.main.maxParticles = count;
        s.main.startLifetime = 1e9f;
        s.main.startSpeed = {0.5f, 3.0f};
        s.main.gravityModifier = 0.2f;
        s.shape.shapeType = engine::ParticleShapeType::Sphere;
        s.emission.rateOverTime = 0.0f;
        s.play();
        s.emit(count);
        return s;
    }
};

void BM_Particles10kOneSystem(benchmark::State& state) {
    World world;
    auto& s = world.system(kParticles);
    for (auto _ : state) s.advance(1.0 / 60.0);
    if (s.particleCount() != kParticles) state.SkipWithError("particles died");
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_Particles10kOneSystem)->Unit(benchmark::kMicrosecond);

void BM_Particles10kTenSystemsEngineFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10; ++i) world.system(kParticles / 10);
    for (auto _ : state) world.engine->step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_Particles10kTenSystemsEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
