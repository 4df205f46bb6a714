// The host's drawing at 1280x720 with SDL's software renderer (the off-screen picture, as headless
// runs and a software-rendered window draw): a stress canvas of 2,000 images (some with sprites)
// and 200 text labels (Latin and Chinese), drawn every frame; frames per second, and the
// process's peak resident memory after the run.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

engine::RectTransform& place(engine::SceneObject& object, float x, float y, float w, float h) {
    auto& rect = *object.addComponent<engine::RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({w, h});
    rect.setAnchoredPosition({x, y});
    return rect;
}

std::unique_ptr<engine::Texture> makeArt() {
    std::vector<std::uint8_t> pixels(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        pixels[i * 4 + 0] = static_cast<std::uint8_t>(i % 64 * 4);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(i / 64 * 4);
        pixels[i * 4 + 2] = 128;
        pixels[i * 4 + 3] = 255;
    }
    return std::make_unique<engine::Texture>("Art", 64, 64, std::move(pixels));
}

void buildStressCanvas(const engine::Ref<engine::Sprite>& sprite) {
    auto root = engine::SceneObject::create("Stress");
    root->addComponent<engine::Canvas>();
    for (int i = 0; i < 2000; ++i) {
        auto object = engine::SceneObject::create("Image", root.get());
        place(*object, static_cast<float>(i * 37 % (kWidth - 48)),
              static_cast<float>(i * 53 % (kHeight - 48)), 48, 48);
        auto& image = *object->addComponent<engine::Image>();
        image.setColor({(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, i % 4 == 0 ? 0.5f : 1.0f});
        if (i % 2 == 0) image.setSprite(sprite);
    }
    for (int i = 0; i < 200; ++i) {
        auto object = engine::SceneObject::create("Label", root.get());
        place(*object, static_cast<float>(i % 8 * 160), static_cast<float>(i / 8 * 28), 160, 28);
        auto& text = *object->addComponent<engine::Text>();
        text.setText(i % 2 == 0 ? "Score " + std::to_string(i * 137)
                                : std::string("玩家排行第") + std::to_string(i) + "名");
        text.setFontSize(18);
        text.setColor(engine::Color::white);
    }
}

void BM_StressCanvas1280x720(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine({.clock = clock});
    engine::Screen::setSize(kWidth, kHeight);
    engine::OffscreenSurface surface(kWidth, kHeight);
    engine::RenderSystem rendering(engine, surface);
    auto art = makeArt();
    engine::Sprite sprite("Art", art.get(), {0, 0, 64, 64});
    buildStressCanvas(&sprite);
    engine.step(1.0 / 60);  // layout, meshes, glyphs: the first frame's work
    for (auto _ : state) engine.step(1.0 / 60);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto& stats = rendering.renderer().stats();
    state.counters["graphics"] = static_cast<double>(stats.graphics);
    state.counters["glyphs"] = static_cast<double>(stats.glyphs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    engine.shutdown();
}
BENCHMARK(BM_StressCanvas1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
