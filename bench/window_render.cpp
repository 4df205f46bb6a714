// The host's GL pipeline at 1280x720 off-screen (EGL surfaceless; llvmpipe where there is no GPU),
// as headless runs and windows draw: a stress canvas of 2,000 images (some with sprites) and 200
// text labels (Latin and Chinese), and 5,000 sprite renderers in one camera, drawn every frame
// (each frame waits until GL has drawn it); frames per second, draw calls, and the process's peak
// resident memory after the run. The goal is 60 frames per second for each.
//
// The pipeline it replaced, SDL's 2D software renderer, drew the stress canvas at 36.7 frames per
// second on the machine this was written on (15 cores, loaded to about 11), against 113 for this
// one under the same load; that renderer is gone, so only this figure is measured now.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/PngFile.h"
#include "engine/host/RenderSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// With both anchors on the same point, the size delta is the full size. With the pivot at {0, 0}
// too, x and y place the rectangle's own {0, 0} corner relative to the parent's.
engine::RectTransform& place(engine::SceneObject& object, float x, float y, float w, float h) {
    auto& rect = *object.addComponent<engine::RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({w, h});
    rect.setAnchoredPosition({x, y});
    return rect;
}

// Builds a gradient, four bytes a pixel, row by row. Pixel 130 is column 2 of row 2, so its first
// two bytes are both 8; the largest value, 63 * 4 = 252, still fits a byte.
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
        // Scatters the images the same way in every run. The remainders keep each 48-pixel square
        // inside the picture: image 100 lands at x = 3700 % 1232 = 4 and y = 5300 % 672 = 596.
        place(*object, static_cast<float>(i * 37 % (kWidth - 48)),
              static_cast<float>(i * 53 % (kHeight - 48)), 48, 48);
        auto& image = *object->addComponent<engine::Image>();
        // Every fourth image is half transparent, so blending is measured too. Image 8 gets 1/7,
        // 3/5, 2/3 and alpha 0.5.
        image.setColor({(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, i % 4 == 0 ? 0.5f : 1.0f});
        if (i % 2 == 0) image.setSprite(sprite);
    }
    for (int i = 0; i < 200; ++i) {
        auto object = engine::SceneObject::create("Label", root.get());
        // Eight columns of 160 fill the 1280 width, and 25 rows of 28 end at 700, within the 720
        // height.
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
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    engine.shutdown();
}
BENCHMARK(BM_StressCanvas1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A bundle with one 64 x 32 image cut into two sprites, in a folder of its own.
std::filesystem::path buildSpriteBundle() {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("lframe-bench-sprites-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets" / "world");
    engine::RgbaImage art(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            art.setPixel(x, y,
                         {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8),
                          static_cast<std::uint8_t>(x < 32 ? 200 : 60), 255});
    std::string error;
    if (!engine::writePng(art, root / "assets" / "world" / "Ships.png", error))
        throw std::runtime_error(error);
    std::FILE* sheet = std::fopen((root / "assets" / "world" / "Ships.sprite").c_str(), "w");
    std::fputs(R"({"pixelsPerUnit": 32, "sprites": [{"name": "a", "rect": [0, 0, 32, 32]},
                   {"name": "b", "rect": [32, 0, 32, 32]}]})",
               sheet);
    std::fclose(sheet);
    const auto report = engine::buildBundles({root / "assets", root / "out", {}});
    if (!report.ok()) throw std::runtime_error(report.error());
    return root;
}

void BM_SpriteRenderers5000(benchmark::State& state) {
    const std::filesystem::path root = buildSpriteBundle();
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine({.clock = clock});
    engine::Screen::setSize(kWidth, kHeight);
    engine::OffscreenSurface surface(kWidth, kHeight);
    engine::RenderSystem rendering(engine, surface);
    auto bundle = engine::AssetBundle::open(root / "out" / "Bundle" / "world.b");
    auto cameraObject = engine::SceneObject::create("Camera");
    auto& camera = *cameraObject->addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 10;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    cameraObject->transform().setPosition({0, 0, -10});
    for (int i = 0; i < 5000; ++i) {
        auto object = engine::SceneObject::create("Ship");
        object->transform().setPosition({static_cast<float>(i * 37 % 340) / 10.0f - 17.0f,
                                         static_cast<float>(i * 53 % 190) / 10.0f - 9.5f,
                                         static_cast<float>(i % 10)});
        auto& sprite = *object->addComponent<engine::SpriteRenderer>();
        sprite.sprite = i % 3 == 0 ? "world/Ships/b" : "world/Ships/a";
        sprite.color = {1.0f, (i % 5) / 5.0f, 1.0f, i % 4 == 0 ? 0.6f : 1.0f};
        sprite.sortingOrder = i % 7;
        sprite.flipX = i % 2 == 0;
    }
    engine.step(1.0 / 60);
    for (auto _ : state) engine.step(1.0 / 60);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto& stats = rendering.renderer().stats();
    state.counters["sprites"] = static_cast<double>(stats.sprites);
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    bundle->unload(true);
    engine.shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_SpriteRenderers5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
