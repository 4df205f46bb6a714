// The software mixer: 32 playing sources mixed into one second of 48 kHz stereo, against the one
// second of real time it stands for. Half of the sources are 3D (gains from the listener), all
// resample a 44.1 kHz clip.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioClip.h"
#include "engine/media/audio/AudioListener.h"
#include "engine/media/audio/AudioOutput.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/object/SceneObject.h"

namespace {

constexpr int kSources = 32;

class Discard : public engine::AudioOutput {
public:
    void writeAudio(std::span<const float> samples, int, int) override {
        benchmark::DoNotOptimize(samples.data());
    }
};

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    Discard output;
    double time = 0.0;

    Scene() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        std::vector<float> tone(44100 * 2);
        for (std::size_t i = 0; i < tone.size() / 2; ++i)
            tone[2 * i] = tone[2 * i + 1] =
                0.1f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / 44100.0f);
        auto clip = engine::AudioClip::create("tone", 2, 44100, std::move(tone));
        engine::SceneObject::create("Ears")->addComponent<engine::AudioListener>();
        for (int i = 0; i < kSources; ++i) {
            auto object = engine::SceneObject::create("Voice");
            object->transform().setPosition(
                {static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i / 8)});
            auto& source = *object->addComponent<engine::AudioSource>();
            source.clip = clip;
            source.loop = true;
            source.spatialBlend = i % 2 == 0 ? 0.0f : 1.0f;
            source.play();
        }
        engine::MediaSystems::current().audio().addOutput(output);
    }
    ~Scene() { engine::MediaSystems::current().audio().removeOutput(output); }
};

// One call for the whole second: the mixer's own cost.
void BM_MixOneSecond32Sources(benchmark::State& state) {
    Scene scene;
    auto& audio = scene.engine->media().audio();
    for (auto _ : state) {
        scene.time += 1.0;
        audio.renderUntil(scene.time);
    }
    state.SetItemsProcessed(state.iterations() * 48000);
    // 100 × seconds spent per second mixed.
    state.counters["percent_of_a_core"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond32Sources)->Unit(benchmark::kMillisecond);

// The same second as 60 frames render it, 800 output frames at a time.
void BM_MixOneSecond32SourcesInFrames(benchmark::State& state) {
    Scene scene;
    auto& audio = scene.engine->media().audio();
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            scene.time += 1.0 / 60.0;
            audio.renderUntil(scene.time);
        }
    }
    state.SetItemsProcessed(state.iterations() * 48000);
    // 100 × seconds spent per second mixed.
    state.counters["percent_of_a_core"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecond32SourcesInFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
