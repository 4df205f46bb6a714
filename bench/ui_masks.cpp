// Masks and layout groups: a scroll view of 100 widgets moved every frame with its viewport
// masked by a rect mask or a sprite mask, side by side with the same view unmasked (headless:
// the canvas update with its mask pass; drawn: also the GL pipeline on a 1280x720 off-screen
// picture, Mesa's llvmpipe without a GPU); and the layout and mesh rebuild of a UI of nested
// layout groups and masks at 200, 2,000 and 20,000 elements after one change that resizes every
// element.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"
#include "engine/Engine.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/SceneRenderer.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::OffscreenSurface> surface;
    std::unique_ptr<engine::RenderSystem> rendering;
    engine::Ref<engine::SceneObject> canvas;

    explicit World(bool drawn) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        engine::Screen::setSize(kWidth, kHeight);
        if (drawn) {
            surface = std::make_unique<engine::OffscreenSurface>(kWidth, kHeight);
            rendering = std::make_unique<engine::RenderSystem>(*engine, *surface);
        }
        canvas = engine::SceneObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::GraphicRaycaster>();
    }
    ~World() { rendering.reset(); }

    static engine::RectTransform& rect(engine::SceneObject& parent, const char* name,
                                       glm::vec2 size) {
        auto object = engine::SceneObject::create(name, &parent);
        auto& r = *object->addComponent<engine::RectTransform>();
        r.setSizeDelta(size);
        return r;
    }
};

/// A 400 x 400 view over a column of 100 widgets 60 high (an image and a label each), its
/// content moved one unit a frame through two views' worth and back to the top. Masked 1: a
/// rect mask on the view; 2: a sprite mask (a plain image, hidden, as its shape).
void BM_ScrollViewFrame(benchmark::State& state) {
    const auto masked = state.range(0);
    World world(state.range(1) != 0);
    auto& view = World::rect(*world.canvas, "View", {400, 400});
    if (masked == 1) view.sceneObject().addComponent<engine::RectMask>();
    if (masked == 2) {
        view.sceneObject().addComponent<engine::Image>();
        view.sceneObject().addComponent<engine::Mask>()->showMaskGraphic = false;
    }
    auto& content = World::rect(view.sceneObject(), "Content", {400, 100 * 60});
    content.setAnchorMin({0, 1});
    content.setAnchorMax({0, 1});
    content.setPivot({0, 1});
    content.setAnchoredPosition({0, 0});
    auto& column = *content.sceneObject().addComponent<engine::VerticalLayoutGroup>();
    column.setChildForceExpandHeight(false);
    // The widgets keep their own 56-unit height: an image without a sprite prefers none.
    column.setChildControlHeight(false);
    column.setSpacing(4);
    for (int i = 0; i < 100; ++i) {
        auto& widget = World::rect(content.sceneObject(), "Widget", {400, 56});
        widget.sceneObject().addComponent<engine::Image>()->setColor({0.2f, 0.3f, 0.5f, 1});
        auto& label = World::rect(widget.sceneObject(), "Label", {380, 40});
        auto& text = *label.sceneObject().addComponent<engine::Text>();
        text.setText("Widget " + std::to_string(i));
        text.setFontSize(20);
    }
    world.engine->step(1.0 / 60);
    float y = 0;
    for (auto _ : state) {
        y = y >= 800 ? 0 : y + 1;
        content.setAnchoredPosition({0, y});
        world.engine->step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations());
    if (world.rendering) {
        // The last frame's: widgets outside the view left out, and what the masks cost in calls.
        const engine::RenderStats& stats = world.rendering->renderer().stats();
        state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
        state.counters["culled"] = static_cast<double>(stats.culled);
    }
}
BENCHMARK(BM_ScrollViewFrame)
    ->ArgNames({"masked", "drawn"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond);

/// A masked column of masked rows of ten images each, every group expanding its children:
/// a padding change of the column resizes every row and image, so the frame rebuilds the whole
/// layout and every mesh, and the mask pass clips every image twice over.
void BM_NestedLayoutAndMaskRebuild(benchmark::State& state) {
    const auto elements = static_cast<int>(state.range(0));
    World world(false);
    auto& columnRect = World::rect(*world.canvas, "Column", {1200, 700});
    columnRect.sceneObject().addComponent<engine::RectMask>();
    auto& column = *columnRect.sceneObject().addComponent<engine::VerticalLayoutGroup>();
    for (int r = 0; r < elements / 10; ++r) {
        auto& rowRect = World::rect(columnRect.sceneObject(), "Row", {100, 10});
        rowRect.sceneObject().addComponent<engine::RectMask>();
        rowRect.sceneObject().addComponent<engine::HorizontalLayoutGroup>()->setSpacing(2);
        for (int i = 0; i < 10; ++i)
            World::rect(rowRect.sceneObject(), "Cell", {10, 10})
                .sceneObject()
                .addComponent<engine::Image>();
    }
    world.engine->step(1.0 / 60);
    int left = 0;
    for (auto _ : state) {
        left = 10 - left;
        column.setPadding({left, 0, 0, 0});
        world.engine->step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_NestedLayoutAndMaskRebuild)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::runSideBySide(argc, argv, reporter)) return 1;
    bench::printRatio(reporter, "BM_ScrollViewFrame/masked:1/drawn:0",
                      "BM_ScrollViewFrame/masked:0/drawn:0",
                      "masked vs unmasked scroll view, headless frame");
    bench::printRatio(reporter, "BM_ScrollViewFrame/masked:1/drawn:1",
                      "BM_ScrollViewFrame/masked:0/drawn:1",
                      "masked vs unmasked scroll view, drawn frame");
    bench::printRatio(reporter, "BM_ScrollViewFrame/masked:2/drawn:1",
                      "BM_ScrollViewFrame/masked:0/drawn:1",
                      "sprite-masked vs unmasked scroll view, drawn frame");
    benchmark::Shutdown();
    return 0;
}
