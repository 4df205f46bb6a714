// A canvas of 200, 2,000 and 20,000 images in a grid: the frame's layout rebuild after one size
// change (the grid's cell size), and one UI raycast, per frame; and as many images in a column
// (a vertical layout group) inside a rect mask, each item an image in a row (a horizontal layout
// group) with a masked icon: the frame after the column's spacing changes, which lays out every
// item and clips and rebuilds every mesh. Each should grow linearly: the ratios of 2,000 to 200
// and of 20,000 to 2,000 are printed at the end.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/input/Raycaster.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// An engine on the manual clock, its screen 1920 x 1080.
std::unique_ptr<engine::Engine> makeEngine(const std::shared_ptr<engine::ManualClock>& clock) {
    engine::Log::setConsoleMinimum(engine::LogType::Warning);
    engine::EngineConfig config;
    config.clock = clock;
    config.app.launchBrowser = false;
    auto made = std::make_unique<engine::Engine>(config);
    engine::Screen::setSize(1920, 1080);
    return made;
}

struct GridWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    engine::GridLayoutGroup* grid = nullptr;

    explicit GridWorld(int images) {
        engine = makeEngine(clock);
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

/// A masked column of `items` rows, each row an image with an icon under a graphic mask: the UI's
/// layout groups and both kinds of mask in one tree.
struct ListWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    engine::VerticalLayoutGroup* column = nullptr;

    explicit ListWorld(int items) {
        engine = makeEngine(clock);
        auto root = engine::SceneObject::create("Canvas");
        root->addComponent<engine::Canvas>();
        auto viewport = engine::SceneObject::create("Viewport", root.get());
        viewport->addComponent<engine::RectTransform>()->setSizeDelta({1920, 1080});
        viewport->addComponent<engine::RectMask>();
        auto content = engine::SceneObject::create("Content", viewport.get());
        content->addComponent<engine::RectTransform>()->setSizeDelta({400, 8.0f * items});
        column = content->addComponent<engine::VerticalLayoutGroup>().get();
        column->setChildForceExpandHeight(false);
        for (int i = 0; i < items; ++i) {
            auto row = engine::SceneObject::create("Row", content.get());
            row->addComponent<engine::RectTransform>()->setSizeDelta({400, 6});
            row->addComponent<engine::Image>();
            row->addComponent<engine::HorizontalLayoutGroup>();
            auto icon = engine::SceneObject::create("Icon", row.get());
            icon->addComponent<engine::Image>();
            icon->addComponent<engine::Mask>();
        }
        engine->step(1.0 / 60);  // laid out and meshed once
    }
};

void BM_MaskedListRebuildAfterOneSpacingChange(benchmark::State& state) {
    ListWorld world(static_cast<int>(state.range(0)));
    float spacing = 1;
    for (auto _ : state) {
        spacing = spacing == 1 ? 2 : 1;
        world.column->setSpacing(spacing);
        world.engine->step(1.0 / 60);  // every row moves: layout, clipping and meshes
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MaskedListRebuildAfterOneSpacingChange)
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

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    if (!bench::runSideBySide(argc, argv, reporter)) return 1;
    for (const char* name :
         {"BM_LayoutRebuildAfterOneSizeChange", "BM_MaskedListRebuildAfterOneSpacingChange",
          "BM_UiRaycast", "BM_IdleFrame"}) {
        const std::string base = name;
        bench::printRatio(reporter, base + "/2000", base + "/200",
                          (base + ": 2,000 vs 200 (10 x the work)").c_str());
        bench::printRatio(reporter, base + "/20000", base + "/2000",
                          (base + ": 20,000 vs 2,000 (10 x the work)").c_str());
    }
    benchmark::Shutdown();
    return 0;
}
