/*
 * Sets up the scene in which the content list tests run: the constructor packages three cell
 * templates, starts the framework on them and builds the event system and canvas. A test then
 * calls MakeScrollView, which hangs a view and its content under that canvas, and lets frames pass
 * with RunUntilWidgets until its list is filled. CellWidget keeps the item it was last given, so
 * tests can read from the clones which data reached which cell.
 */
#include "ContentTestSupport.h"

#include <numeric>

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"

namespace lframe::test {

ENGINE_COMPONENT(CellWidget) {
    type.base<LBase_Widget>();
}

// The handler takes an int, so the lists under test must hand out int items for `shown` to change.
void CellWidget::OnRegisterEvent() {
    RegisterEvent<int>([this](const int& item) { shown = item; });
}

namespace {

// Without `widget` the component list ends after the image, which yields a template that has no
// CellWidget.
std::string WidgetTemplate(const std::string& name, int width, bool widget) {
    return R"({"root": {"name": ")" + name + R"(", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": )" +
           std::to_string(width) + R"(, "y": 100}}},
        {"type": "Image"})" +
           (widget ? std::string(R"(, {"type": "CellWidget"})") : std::string()) + "]}}";
}

}  // namespace

ContentFixture::ContentFixture() {
    // Packaging has to come before Start, which launches the framework on these bundles.
    Package({{"forms/Cell.template", WidgetTemplate("Cell", 100, true)},
             {"forms/Wide.template", WidgetTemplate("Wide", 200, true)},
             {"forms/Plain.template", WidgetTemplate("Plain", 100, false)}});
    Start({{CellId, "forms/Cell"}, {WideId, "forms/Wide"}, {PlainId, "forms/Plain"}});
    engine::Screen::setSize(800, 600);
    auto events = engine::SceneObject::create("EventSystem");
    events->addComponent<engine::PointerInputModule>();
    auto canvas = engine::SceneObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    canvas->addComponent<engine::GraphicRaycaster>();
    canvas_ = canvas.get();
}

void ContentFixture::MakeScrollView(bool vertical) {
    auto view = engine::SceneObject::create("View", canvas_);
    view_ = view->addComponent<engine::RectTransform>().get();
    view_->setSizeDelta({300, 300});
    // The viewport shows its part of the content only, and pointers miss the rest.
    view->addComponent<engine::RectMask>();
    scroll_ = view->addComponent<engine::ScrollRect>().get();
    auto content = engine::SceneObject::create("Content", view.get());
    content_ = content->addComponent<engine::RectTransform>().get();
    // Equal anchors and a pivot at the top-left corner keep that corner in place, so content that
    // is resized grows to the right and downwards.
    content_->setAnchorMin({0, 1});
    content_->setAnchorMax({0, 1});
    content_->setPivot({0, 1});
    content_->setSizeDelta({300, 300});
    content_->setAnchoredPosition({0, 0});
    scroll_->content = content_;
    // The view is its own viewport; no separate object lies between it and the content.
    scroll_->viewport = view_;
    scroll_->vertical = vertical;
    scroll_->horizontal = !vertical;
    scroll_->inertia = false;
}

// Reaching the limit is not reported, so callers must check the widget count themselves. One more
// frame runs in every case, even if the count was already met.
void ContentFixture::RunUntilWidgets(const LContentBase& list, std::size_t count, int limit) {
    // The load ends a frame after its clones are made.
    for (int i = 0; i < limit && list.mWidgets.size() < count; ++i) RunFrame();
    RunFrame();
}

std::vector<CellWidget*> ContentFixture::CellsUnder(const engine::SceneObject& root) {
    return root.getComponentsInChildren<CellWidget>(true);
}

std::vector<int> ContentFixture::Items(int n) {
    // n must not be negative, because the cast would turn it into a huge size.
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

}  // namespace lframe::test
