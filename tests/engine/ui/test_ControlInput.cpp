// Controls driven through the input on the manual clock: scrollbar drags and track presses (and
// the scroll view bound to the bar), a held Backspace in an input field, and arrow-key
// navigation between controls with submit, and the arrow keys on selected sliders and scrollbars.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace lframe::test {
namespace {

using engine::KeyCode;
using engine::SlideDirection;

class ControlInputTest : public UiFixture {
protected:
    ControlInputTest() {
        auto object = engine::SceneObject::create("EventSystem");
        module_ = object->addComponent<engine::PointerInputModule>().get();
        events_ = object->getComponent<engine::EventSystem>();
        canvas_ = &makeCanvas("Canvas");
        step();
    }

    engine::InputSystem& input() { return engine_->input(); }

    /// A 200-unit scrollbar (20 across) centred at screen (400, 100), with a handle filling the
    /// bar across; both have images, so the pointer hits them.
    engine::Scrollbar& makeBar(SlideDirection direction) {
        const int axis = engine::axisOf(direction);
        const glm::vec2 size = axis == 0 ? glm::vec2(200, 20) : glm::vec2(20, 200);
        auto& track = makeImage("Bar", canvas_->sceneObject(), size, {0, -200});
        auto& handle = makeImage("Handle", track.sceneObject(), {0, 0});
        auto& handleRect = *handle.sceneObject().getComponent<engine::RectTransform>();
        glm::vec2 min(0.5f);
        glm::vec2 max(0.5f);
        min[1 - axis] = 0.0f;
        max[1 - axis] = 1.0f;
        handleRect.setAnchorMin(min);
        handleRect.setAnchorMax(max);
        auto& bar = *track.sceneObject().addComponent<engine::Scrollbar>();
        bar.handleRect = &handleRect;
        bar.setDirection(direction);
        bar.setSize(0.25f);
        return bar;
    }

    engine::PointerInputModule* module_ = nullptr;
    engine::EventSystem* events_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(ControlInputTest, DraggingTheHandleKeepsTheGrabbedPointUnderThePointerInEveryDirection) {
    for (SlideDirection direction : {SlideDirection::LeftToRight, SlideDirection::RightToLeft,
                                     SlideDirection::BottomToTop, SlideDirection::TopToBottom}) {
        SCOPED_TRACE(static_cast<int>(direction));
        engine::Scrollbar& bar = makeBar(direction);
        step();
        const int axis = engine::axisOf(direction);
        const float way = engine::isReversed(direction) ? -1.0f : 1.0f;
        // The handle (50 units) sits at the low end; grab it 10 units in from its outer edge.
        glm::vec2 at(400, 100);
        at[axis] += way * -90.0f;
        auto moveAlong = [&](float units) {
            glm::vec2 to = at;
            to[axis] += way * units;
            input().moveMouse(to);
            step();
        };
        std::vector<float> changes;
        bar.onValueChanged.addListener([&](float v) { changes.push_back(v); });
        input().pressMouse(at);
        step();
        EXPECT_TRUE(changes.empty());  // a press on the handle moves nothing
        moveAlong(75);
        // The handle moved 75 of its 150 units of room; were its centre put under the
        // pointer instead, the value would read 0.4.
        EXPECT_FLOAT_EQ(bar.value(), 0.5f);
        moveAlong(400);
        EXPECT_FLOAT_EQ(bar.value(), 1.0f);
        moveAlong(-300);
        EXPECT_FLOAT_EQ(bar.value(), 0.0f);
        input().releaseMouse(at);
        step();
        EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
        engine::destroyImmediate(bar.sceneObject());
        step();
    }
}

TEST_F(ControlInputTest, AHeldPressOnTheTrackStepsTowardThePointerAndMovesTheBoundScrollView) {
    // A 200-unit view over 800 units of content: the view sets the bar's size to 0.25.
    auto& view = makeRect("View", canvas_->sceneObject(), {200, 100}, {0, 100});
    auto& content = makeRect("Content", view.sceneObject(), {800, 100});
    content.setAnchorMin({0, 0.5f});
    content.setAnchorMax({0, 0.5f});
    content.setPivot({0, 0.5f});
    auto& scroll = *view.sceneObject().addComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.viewport = &view;
    scroll.vertical = false;
    engine::Scrollbar& bar = makeBar(SlideDirection::LeftToRight);
    bar.setSize(0.5f);
    scroll.horizontalScrollbar = &bar;  // given after the view was enabled
    step();
    ASSERT_FLOAT_EQ(bar.size(), 0.25f);
    ASSERT_FLOAT_EQ(bar.value(), 0.0f);

    // The track's right end, past the handle (300..350): one handle size per step, at the
    // input module's repeat pace, until the handle covers the pointer.
    input().pressMouse({480, 100});
    std::vector<int> steppedAt;
    float last = bar.value();
    for (int f = 1; f <= 60; ++f) {
        step();
        if (bar.value() != last) steppedAt.push_back(f);
        last = bar.value();
    }
    EXPECT_EQ(steppedAt, (std::vector<int>{1, 31, 37, 43}));
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_NEAR(content.anchoredPosition().x, -600.0f, 1e-3f);
    input().releaseMouse({480, 100});
    step();

    // Left of the handle: one step back, and nothing more once released.
    input().pressMouse({310, 100});
    step();
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
    input().releaseMouse({310, 100});
    step(1.0 / 60, 60);
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.75f, 1e-5f);

    bar.setInteractable(false);
    input().pressMouse({310, 100});
    step();
    input().moveMouse({200, 100});
    step();
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
}

TEST_F(ControlInputTest, AHeldBackspaceRepeatsAtTheInputModulesPace) {
    struct Pace {
        float delay;
        float perSecond;
        std::vector<int> erasedAt;  // frames, at 60 a second
    };
    for (const Pace& pace : {Pace{0.5f, 10.0f, {1, 31, 37, 43}},
                             Pace{0.25f, 20.0f, {1, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43}}}) {
        SCOPED_TRACE(pace.delay);
        module_->repeatDelay = pace.delay;
        module_->inputActionsPerSecond = pace.perSecond;
        auto& field = *makeRect("Field", canvas_->sceneObject())
                           .sceneObject()
                           .addComponent<engine::InputField>();
        field.setText("abcdefghijklmnop");
        events_->setSelectedSceneObject(&field.sceneObject());
        ASSERT_TRUE(field.isFocused());
        input().pressKey(KeyCode::Backspace);
        std::vector<int> erasedAt;
        std::size_t length = field.text().size();
        for (int f = 1; f <= 45; ++f) {
            step();
            if (field.text().size() != length) erasedAt.push_back(f);
            length = field.text().size();
        }
        EXPECT_EQ(erasedAt, pace.erasedAt);
        input().releaseKey(KeyCode::Backspace);
        step(1.0 / 60, 40);
        EXPECT_EQ(field.text().size(), length);  // let go: no more
        input().pressKey(KeyCode::Backspace);
        step();
        EXPECT_EQ(field.text().size(), length - 1);  // a new press erases at once
        input().releaseKey(KeyCode::Backspace);
        step();
        engine::destroyImmediate(field.sceneObject());
        step();
    }
}

/// Selection events, "object:Kind"; it outlives the engine, which deselects as it shuts down.
std::vector<std::string> gSelections;

/// Writes the selection events of its object.
class SelectionLog final : public engine::Behaviour,
                           public engine::SelectHandler,
                           public engine::DeselectHandler {
public:
    void onSelect(engine::BaseEventData&) override { gSelections.push_back(name() + ":Select"); }
    void onDeselect(engine::BaseEventData&) override {
        gSelections.push_back(name() + ":Deselect");
    }
};

TEST_F(ControlInputTest, ArrowKeysSelectTheNearestControlThatWayAndReturnClicksIt) {
    // A . X . B . D      (X not interactable)
    //
    // C . . . F
    std::vector<std::string>& log = gSelections;
    std::vector<std::string> clicks;
    auto add = [&](const std::string& name, glm::vec2 at) -> engine::Button& {
        auto& image = makeImage(name, canvas_->sceneObject(), {60, 40}, at);
        auto& button = *image.sceneObject().addComponent<engine::Button>();
        button.onClick.addListener([&clicks, name] { clicks.push_back(name); });
        image.sceneObject().addComponent<SelectionLog>();
        return button;
    };
    engine::Button& a = add("A", {-200, 100});
    add("X", {-100, 100}).setInteractable(false);
    add("B", {0, 100});
    add("D", {200, 100});
    add("C", {-200, -100});
    add("F", {0, -100});
    step();
    events_->setSelectedSceneObject(&a.sceneObject());
    log.clear();

    auto tap = [&](KeyCode key) {
        input().pressKey(key);
        step();
        input().releaseKey(key);
        step();
    };
    tap(KeyCode::RightArrow);  // X is passed over; B is nearer than D
    EXPECT_EQ(log, (std::vector<std::string>{"A:Deselect", "B:Select"}));
    tap(KeyCode::RightArrow);
    tap(KeyCode::RightArrow);  // nothing further right: D stays selected
    tap(KeyCode::DownArrow);   // F is nearer below than C
    tap(KeyCode::LeftArrow);
    tap(KeyCode::UpArrow);
    EXPECT_EQ(log, (std::vector<std::string>{"A:Deselect", "B:Select", "B:Deselect", "D:Select",
                                             "D:Deselect", "F:Select", "F:Deselect", "C:Select",
                                             "C:Deselect", "A:Select"}));
    EXPECT_EQ(events_->currentSelectedSceneObject(), &a.sceneObject());

    tap(KeyCode::Return);
    a.setInteractable(false);
    tap(KeyCode::Return);  // a control switched off after its selection does not click
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

}  // namespace

namespace {

TEST_F(ControlInputTest, ArrowKeysStepASelectedSliderOnceAPressAndAgainAtTheRepeatPace) {
    auto& track = makeImage("Volume", canvas_->sceneObject(), {200, 20});
    auto& slider = *track.sceneObject().addComponent<engine::Slider>();
    auto& above = makeImage("Above", canvas_->sceneObject(), {60, 40}, {0, 100});
    above.sceneObject().addComponent<engine::Button>();
    step();
    events_->setSelectedSceneObject(&slider.sceneObject());
    std::vector<float> values;
    slider.onValueChanged.addListener([&](float v) { values.push_back(v); });

    // Held from 0: a step at once, the next after the module's 0.5 s delay, then ten a second.
    input().pressKey(KeyCode::RightArrow);
    step(0.1);
    EXPECT_NEAR(slider.value(), 0.1f, 1e-5);
    for (int i = 0; i < 4; ++i) step(0.1);  // 0.4 s after the first step
    EXPECT_EQ(values.size(), 1u);
    step(0.1);  // 0.5 s
    EXPECT_NEAR(slider.value(), 0.2f, 1e-5);
    step(0.1);
    step(0.1);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5);
    input().releaseKey(KeyCode::RightArrow);
    step(0.1);
    step(0.1);
    EXPECT_EQ(values.size(), 4u);

    // Left steps back; whole numbers step by one, clamped at the ends.
    slider.setMaxValue(3);
    slider.setWholeNumbers(true);
    slider.setValue(1);
    auto tap = [&](KeyCode key) {
        input().pressKey(key);
        step();
        input().releaseKey(key);
        step();
    };
    tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider.value(), 0);
    tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider.value(), 0);
    slider.setDirection(engine::SlideDirection::RightToLeft);
    tap(KeyCode::LeftArrow);  // the high end is on the left now
    EXPECT_FLOAT_EQ(slider.value(), 1);

    // Across its axis the arrow keys move the selection on.
    tap(KeyCode::UpArrow);
    EXPECT_EQ(events_->currentSelectedSceneObject(), &above.sceneObject());
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(ControlInputTest, ArrowKeysStepAScrollbarByItsStepsAndExplicitTargetsWin) {
    engine::Scrollbar& bar = makeBar(SlideDirection::TopToBottom);
    bar.setNumberOfSteps(5);
    auto& next = makeImage("Next", canvas_->sceneObject(), {60, 40}, {200, -200});
    auto& button = *next.sceneObject().addComponent<engine::Button>();
    step();
    events_->setSelectedSceneObject(&bar.sceneObject());
    auto tap = [&](KeyCode key) {
        input().pressKey(key);
        step();
        input().releaseKey(key);
        step();
    };
    tap(KeyCode::DownArrow);  // toward the bottom: the high end of a top-to-bottom bar
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    tap(KeyCode::DownArrow);
    tap(KeyCode::UpArrow);
    tap(KeyCode::UpArrow);
    tap(KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(bar.value(), 0);

    // With an explicit target below, Down selects it instead of stepping.
    engine::Navigation nav;
    nav.mode = engine::NavigationMode::Explicit;
    nav.selectOnDown = &button;
    bar.setNavigation(nav);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(events_->currentSelectedSceneObject(), &next.sceneObject());
    EXPECT_FLOAT_EQ(bar.value(), 0);
}

}  // namespace
}  // namespace lframe::test
