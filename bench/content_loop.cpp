// A wrap-around list of 1,000 items in a 200 x 300 scroll view, scrolled by one screen (300
// units, about three lines) per frame, bouncing between its ends: the whole frame with a pool of
// 12 widgets and of 100, against a plain loop that moves the same widgets the same way without
// binding anything (the limit). The widgets keep their item in a field; what a game's widget
// draws with it is not measured.
#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LContentLoop.h"

namespace {

constexpr int kItems = 1000;
constexpr int kAcross = 2;
constexpr float kLine = 105.0f;  // cell 100 + spacing 5
constexpr float kScreen = 300.0f;

class BenchCell : public lframe::LBase_Widget {
public:
    int shown = -1;

protected:
    void OnRegisterEvent() override {
        RegisterEvent<int>([this](const int& item) { shown = item; });
    }
};

struct ListWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
    engine::RectTransform* content = nullptr;
    std::vector<engine::SceneObject*> cells;
    float direction = 1.0f;

    explicit ListWorld(int widgets) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock;
        config.app.launchBrowser = false;
        engine = std::make_unique<engine::Engine>(config);
        engine::Screen::setSize(1280, 720);
        auto canvas = engine::SceneObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto view = engine::SceneObject::create("View", canvas.get());
        view->addComponent<engine::RectTransform>()->setSizeDelta({200, kScreen});
        auto& scroll = *view->addComponent<engine::ScrollRect>();
        auto object = engine::SceneObject::create("Content", view.get());
        content = object->addComponent<engine::RectTransform>().get();
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({200, 5 + (kItems / kAcross) * kLine});
        scroll.content = content;
        scroll.viewport = view->getComponent<engine::RectTransform>();
        scroll.horizontal = false;
        scroll.inertia = false;
        scroll.movementType = engine::MovementType::Unrestricted;
        for (int i = 0; i < widgets; ++i) {
            auto cell = engine::SceneObject::create("Cell");
            cell->addComponent<engine::RectTransform>()->setSizeDelta({100, 100});
            cell->addComponent<engine::Image>();
            cells.push_back(cell.get());
        }
    }

    /// One screen further, turning at the ends.
    void Scroll() {
        float y = content->anchoredPosition().y + direction * kScreen;
        const float end = content->sizeDelta().y - kScreen;
        if (y > end || y < 0) {
            direction = -direction;
            y = std::clamp(y, 0.0f, end);
        }
        content->setAnchoredPosition({0, y});
    }
};

// The list as a game sets it up, with the widgets handed over as its load would (the load itself
// is the resource module's cost, not the scrolling's).
struct LoopList : ListWorld {
    lframe::LContentLoop* list = nullptr;
    std::vector<int> data = std::vector<int>(kItems);

    explicit LoopList(int widgets) : ListWorld(widgets) {
        std::iota(data.begin(), data.end(), 0);
        content->sceneObject().setActive(false);
        list = content->sceneObject().addComponent<lframe::LContentLoop>().get();
        list->ContentRect = content;
        list->maxItems = widgets;
        list->ConstraintCount = kAcross;
        content->sceneObject().setActive(true);
        for (engine::SceneObject* cell : cells) {
            cell->addComponent<BenchCell>();
            list->OnWidgetLoaded(*cell);
        }
        engine->step(1.0 / 60);  // placed: the content's local position is its start
        list->startContentLocalPosition = content->transform().localPosition();
        list->UpdateContentData(&data);
        list->mScroll->onValueChanged.addListener([this](glm::vec2 v) { list->WrapContent(v); });
        list->OnWidgetLoadDone();
        engine->step(1.0 / 60);
    }
};

// The limit: the same widgets moved line by line as the content passes them, nothing bound.
struct PlainLoop : ListWorld {
    std::deque<engine::SceneObject*> ring;
    int offset = 0;
    float extent = 0;

    explicit PlainLoop(int widgets) : ListWorld(widgets) {
        const int lines = widgets / kAcross;
        extent = static_cast<float>(lines) * kLine;
        for (int i = 0; i < widgets; ++i) {
            engine::SceneObject* cell = cells[static_cast<std::size_t>(i)];
            cell->transform().setParent(&content->sceneObject().transform(), false);
            cell->transform().setLocalPosition({57.5f + static_cast<float>(i % kAcross) * kLine,
                                                -57.5f - static_cast<float>(i / kAcross) * kLine,
                                                0});
            ring.push_back(cell);
        }
        engine->step(1.0 / 60);
    }

    void Follow() {
        const int o = static_cast<int>(content->anchoredPosition().y / kLine);
        for (; offset < o; ++offset)
            for (int i = 0; i < kAcross; ++i) {
                engine::SceneObject* cell = ring.front();
                ring.pop_front();
                glm::vec3 p = cell->transform().localPosition();
                cell->transform().setLocalPosition({p.x, p.y - extent, p.z});
                ring.push_back(cell);
            }
        for (; offset > o; --offset)
            for (int i = 0; i < kAcross; ++i) {
                engine::SceneObject* cell = ring.back();
                ring.pop_back();
                glm::vec3 p = cell->transform().localPosition();
                cell->transform().setLocalPosition({p.x, p.y + extent, p.z});
                ring.push_front(cell);
            }
    }
};

void BM_ContentLoopScroll(benchmark::State& state) {
    LoopList world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Scroll();
        world.engine->step(1.0 / 60);  // the view reports the move; the list wraps and rebinds
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContentLoopScroll)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopScroll(benchmark::State& state) {
    PlainLoop world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Scroll();
        world.Follow();
        world.engine->step(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLoopScroll)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
