// A canvas of 200, 2,000 and 20,000 images in a grid: the frame's layout rebuild after one size
// change (the grid's cell size), and one UI raycast, per frame. Both should grow linearly.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/input/Raycaster.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace {

struct GridWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    engine::GridLayoutGroup* grid = nullptr;

    explicit GridWorld(int images) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        engine::Screen::setSize(1920, 1080);
        auto root = engine::SceneObject::create("Canvas");
        root->addComponent<engine::Canvas>();
        root->addComponent<engine::GraphicRaycaster>();
        auto content = engine::SceneObject::create("Content", root.get());
        content->addComponent<engine::RectTransform>()->setSizeDelta({1920, 1080});
        grid = content->addComponent<engine::GridLayoutGroup>().get();
        grid->setConstraint(engine::GridConstraint::FixedColumnCount);
        grid->setConstraintCount(200);
        grid->setCellSize({8, 8});
        for (int i = 0; i < images; ++i)
            engine::SceneObject::create("Cell", content.get())->addComponent<engine::Image>();
        engine->step(1.0 / 60);  // laid out and meshed once
    }
};

void BM_LayoutRebuildAfterOneSizeChange(benchmark::State& state) {
    GridWorld world(static_cast<int>(state.range(0)));
    float size = 8;
    for (auto _ : state) {
        size = size == 8 ? 9 : 8;
        world.grid->setCellSize({size, size});
        world.engine->step(1.0 / 60);  // the frame: layout, then the resized cells' meshes
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutRebuildAfterOneSizeChange)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    GridWorld world(static_cast<int>(state.range(0)));
    std::vector<engine::RaycastResult> hits;
    for (auto _ : state) {
        // The grid's middle, where one cell is hit among all those tested.
        engine::Raycaster::raycastAll({964, 540}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiRaycast)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    GridWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.engine->step(1.0 / 60);  // nothing marked: the canvas update's floor
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IdleFrame)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
