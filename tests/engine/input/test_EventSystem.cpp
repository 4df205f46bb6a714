// The event system on a raycaster over screen rects: the event order of presses, drags, releases
// and clicks, bubbling, guarded handlers, the mouse and its emulated touch, keys, the current
// event system and what being disabled does.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventTestSupport.h"
#include "engine/Engine.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::EventTriggerType;
using lframe::test::AllEvents;
using lframe::test::ClickOnly;
using lframe::test::gEvents;
using lframe::test::PressOnly;
using lframe::test::RectRaycaster;
using Events = std::vector<std::string>;

/// A panel (20,20)-(220,220) with a button (50,50)-(100,100) in front of it, both handling
/// everything, seen by one raycaster, and an event system.
class EventSystemTest : public lframe::test::EngineFixture {
protected:
    // Runs after the base fixture is constructed, because build() needs its engine to create
    // objects in.
    EventSystemTest() { build(); }

    // Fills the scene of the current engine. A test that replaces the engine with makeEngine()
    // calls this again, which also points the four members at the new objects. The journal is a
    // global shared by the tests, so it is emptied first.
    void build() {
        gEvents.clear();
        events_ = &lframe::test::makeEventSystem();
        auto rays = engine::SceneObject::create("Rays");
        raycaster_ = rays->addComponent<RectRaycaster>().get();
        panel_ = engine::SceneObject::create("Panel")->addComponent<AllEvents>().get();
        // The button is a child of the panel as well as in front of it. That is why entering the
        // button enters the panel too, and why an event the button's object does not handle can
        // bubble to the panel.
        button_ = engine::SceneObject::create("Button", &panel_->sceneObject())
                      ->addComponent<AllEvents>()
                      .get();
        // The panel goes in before the button: the raycaster reports the last target first, so
        // swapping these lines would put the panel in front.
        raycaster_->add(panel_->sceneObject(), {20, 20, 200, 200});
        raycaster_->add(button_->sceneObject(), {50, 50, 50, 50});
        step();
    }

    /// The events of the next frame.
    Events frame() {
        // Drops what was journaled outside a step. Tests whose events come straight from a call,
        // such as setEnabled(), therefore read gEvents themselves instead of calling frame().
        gEvents.clear();
        step();
        return gEvents;
    }

    engine::InputSystem& input() { return engine_->input(); }

    // Plain pointers that own nothing; they hold good until the engine is replaced.
    engine::EventSystem* events_ = nullptr;
    RectRaycaster* raycaster_ = nullptr;
    AllEvents* panel_ = nullptr;
    AllEvents* button_ = nullptr;
};

// Follows one finger through a press, a still frame and a release at the same spot. Enter and exit
// run from the button outwards to its parent, while down, select and click go to the button alone.
TEST_F(EventSystemTest, ATapEntersPressesSelectsAndClicksThenExits) {
    input().beginTouch(1, {60, 60});
    EXPECT_EQ(frame(), (Events{"Button:PointerEnter", "Panel:PointerEnter", "Button:PointerDown",
                               "Button:Select", "Button:InitializePotentialDrag"}));
    EXPECT_EQ(events_->currentSelectedSceneObject(), &button_->sceneObject());
    EXPECT_TRUE(events_->isPointerOverSceneObject(1));
    EXPECT_TRUE(frame().empty());  // held still
    input().endTouch(1, {60, 60});
    EXPECT_EQ(frame(), (Events{"Button:PointerUp", "Button:PointerClick", "Button:PointerExit",
                               "Panel:PointerExit"}));
    // The button's pointer events so far are enter 0, down 1, initialize potential drag 2, up 3,
    // click 4 and exit 5. Select carries no pointer data and is not counted.
    const engine::PointerEventData& click = button_->pointerData.at(4);
    EXPECT_EQ(click.pointerId, 1);
    EXPECT_EQ(click.pressPosition, glm::vec2(60, 60));
    EXPECT_EQ(click.clickCount, 1);
    EXPECT_EQ(click.pointerPress.get(), &button_->sceneObject());
    EXPECT_EQ(events_->currentSelectedSceneObject(), &button_->sceneObject());  // stays selected

    // A press on the panel moves the selection: deselect, then select.
    input().beginTouch(2, {30, 30});
    EXPECT_EQ(frame(), (Events{"Panel:PointerEnter", "Panel:PointerDown", "Button:Deselect",
                               "Panel:Select", "Panel:InitializePotentialDrag"}));
}

// Moves a finger in small steps to find the frame in which a press turns into a drag, then
// releases it over another object.
TEST_F(EventSystemTest, ADragBeginsBeyondTheThresholdAndEndsWithDropAndEndDrag) {
    input().beginTouch(1, {60, 60});
    step();
    input().moveTouch(1, {69, 60});  // 9 pixels: below the threshold of 10
    EXPECT_TRUE(frame().empty());
    // Exactly 10 pixels from the press at x 60, which is enough: the threshold is reached, not
    // passed. Begin and the first drag event arrive in the same frame.
    input().moveTouch(1, {70, 60});
    EXPECT_EQ(frame(), (Events{"Button:BeginDrag", "Button:Drag"}));
    input().moveTouch(1, {80, 62});
    EXPECT_EQ(frame(), (Events{"Button:Drag"}));
    const engine::PointerEventData& drag = button_->pointerData.back();
    // The delta runs from the previous frame's position, (80,62) minus (70,60), whereas the press
    // position stays where the finger went down.
    EXPECT_EQ(drag.delta, glm::vec2(10, 2));
    EXPECT_EQ(drag.pressPosition, glm::vec2(60, 60));
    EXPECT_TRUE(drag.dragging);

    input().moveTouch(1, {150, 150});  // off the button, over the panel
    // The button's rect ends at 100 and the panel's at 220, so the finger leaves the button but
    // not the panel. The drag still goes to the button, the object it began on.
    EXPECT_EQ(frame(), (Events{"Button:PointerExit", "Button:Drag"}));
    input().endTouch(1, {150, 150});
    // Released away from the pressed object: no click.
    EXPECT_EQ(frame(),
              (Events{"Button:PointerUp", "Panel:Drop", "Button:EndDrag", "Panel:PointerExit"}));
}

// Two ways for a press to end without a click: the finger is released over a different object, or
// a parent takes the gesture over as a drag.
TEST_F(EventSystemTest, AReleaseAwayFromThePressClicksNothingAndADragHandlerAboveTakesThePress) {
    auto& a = *engine::SceneObject::create("A")->addComponent<PressOnly>();
    auto& b = *engine::SceneObject::create("B")->addComponent<PressOnly>();
    // Both rects lie to the right of the panel, which ends at x 220, so neither the panel nor the
    // button takes part in this half.
    raycaster_->add(a.sceneObject(), {300, 0, 50, 50});
    raycaster_->add(b.sceneObject(), {400, 0, 50, 50});
    input().beginTouch(1, {310, 10});
    step();
    input().moveTouch(1, {410, 10});
    step();
    // Cleared after the move, so the pointer down on A is gone and the check sees the release
    // alone. B gets nothing, although the finger is lifted over it.
    gEvents.clear();
    input().endTouch(1, {410, 10});
    step();
    EXPECT_EQ(gEvents, (Events{"A:PointerUp"}));

    // A child that takes presses but no drags, inside the panel that drags: the panel receives
    // the drag and the child loses its press (pointer up, no click).
    auto& item =
        *engine::SceneObject::create("Item", &panel_->sceneObject())->addComponent<PressOnly>();
    // Added last, so it lies in front of the panel and takes the hit. It covers (10,120)-(60,170),
    // and both finger positions used below are inside it.
    raycaster_->add(item.sceneObject(), {10, 120, 50, 50});
    input().beginTouch(2, {20, 130});
    // Each event looks for its own nearest handler: the item handles the press, and the rest
    // bubble to its parent because the item handles neither enter, select nor drags.
    EXPECT_EQ(frame(), (Events{"Panel:PointerEnter", "Item:PointerDown", "Panel:Select",
                               "Panel:InitializePotentialDrag"}));
    // 15 pixels from the press, beyond the threshold, so the panel's drag starts. The item's
    // pointer up falls between the panel's begin and its first drag event.
    input().moveTouch(2, {20, 145});
    EXPECT_EQ(frame(), (Events{"Panel:BeginDrag", "Item:PointerUp", "Panel:Drag"}));
    // The finger is still over the item, but the item's press has already been closed, so it gets
    // neither a second pointer up nor a click. The drop bubbles from it to the panel.
    input().endTouch(2, {20, 145});
    EXPECT_EQ(frame(), (Events{"Panel:Drop", "Panel:EndDrag", "Panel:PointerExit"}));
}

// Builds a chain of leaf, middle and root, where the leaf has no handler, the middle a disabled
// one and the root three, of which one throws and one is disabled.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlerAndReachEveryEnabledOneThereGuarded) {
    auto root = engine::SceneObject::create("Root");
    auto& first = *root->addComponent<ClickOnly>();
    first.label = "first";
    // The handler that throws is the first on its object, so the entry of the second one proves
    // that the exception did not stop delivery.
    first.throwOn = true;
    root->addComponent<ClickOnly>()->label = "second";
    auto& off = *root->addComponent<ClickOnly>();
    off.label = "off";
    off.setEnabled(false);
    auto middle = engine::SceneObject::create("Middle", root.get());
    middle->addComponent<ClickOnly>()->setEnabled(false);  // a disabled handler is no handler
    auto leaf = engine::SceneObject::create("Leaf", middle.get());
    raycaster_->add(*leaf, {500, 500, 10, 10});

    // Two taps without clearing the journal in between, which gives four entries: first and second
    // for each tap. The second tap shows that the handler which threw is still called afterwards.
    for (int tap = 0; tap < 2; ++tap) {
        input().beginTouch(1, {505, 505});
        step();
        input().endTouch(1, {505, 505});
        step();
    }
    EXPECT_EQ(gEvents, (Events{"first:PointerClick", "second:PointerClick", "first:PointerClick",
                               "second:PointerClick"}));
    // One error for each throw, so two taps log two.
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "first handler broke"));
    // The lookup by itself agrees with the delivery: from the leaf it passes the middle, whose
    // handler is disabled, and stops at the root.
    EXPECT_EQ(engine::ExecuteEvents::getEventHandler(leaf.get(), EventTriggerType::PointerClick),
              root.get());
}

// Runs the mouse twice, first with the emulated touch and then in an engine set up for authoring.
// The pointer id tells them apart: 0 for the touch, -1 for the mouse.
TEST_F(EventSystemTest, TheMouseAndItsEmulatedTouchDeliverOneClick) {
    input().moveMouse({60, 60});
    EXPECT_EQ(frame(), (Events{"Button:PointerEnter", "Panel:PointerEnter"}));  // hover
    input().pressMouse({60, 60});
    // The press is the emulated touch's: the mouse's pointer leaves for it.
    EXPECT_EQ(frame(), (Events{"Button:PointerExit", "Panel:PointerExit", "Button:PointerEnter",
                               "Panel:PointerEnter", "Button:PointerDown", "Button:Select",
                               "Button:InitializePotentialDrag"}));
    input().releaseMouse({60, 60});
    // The release: up, click and exit as the touch, then the mouse hovers again.
    EXPECT_EQ(frame(), (Events{"Button:PointerUp", "Button:PointerClick", "Button:PointerExit",
                               "Panel:PointerExit"}));
    // The button's last pointer event is the exit that follows the click, and it still belongs to
    // the touch.
    EXPECT_EQ(button_->pointerData.back().pointerId, 0);
    // Nothing is posted before this frame. The hover comes back one frame after the touch has
    // left, so a release and the new enter are not seen together.
    EXPECT_EQ(frame(), (Events{"Button:PointerEnter", "Panel:PointerEnter"}));

    // In the authoring environment the mouse is only the mouse: hover, press, click as pointer -1.
    auto config = defaultConfig();
    // The setting is handed to the engine at creation, so a new engine is made, and the scene is
    // built again inside it.
    config.app.isAuthoring = true;
    makeEngine(config);
    build();
    input().moveMouse({60, 60});
    step();
    input().pressMouse({60, 60});
    // No exit and enter around the press this time, because the pointer that hovers is the one
    // that presses. For the same reason the release below brings no exit.
    EXPECT_EQ(frame(),
              (Events{"Button:PointerDown", "Button:Select", "Button:InitializePotentialDrag"}));
    input().releaseMouse({60, 60});
    EXPECT_EQ(frame(), (Events{"Button:PointerUp", "Button:PointerClick"}));
    EXPECT_EQ(button_->pointerData.back().pointerId, -1);
    input().pressMouse({60, 60}, engine::MouseButton::Right);
    EXPECT_EQ(frame(),
              (Events{"Button:PointerDown", "Button:InitializePotentialDrag"}));  // no select
    EXPECT_EQ(button_->pointerData.back().button, engine::MouseButton::Right);
    input().releaseMouse({60, 60}, engine::MouseButton::Right);
    EXPECT_EQ(frame(), (Events{"Button:PointerUp", "Button:PointerClick"}));
    // Carries no position: the event goes to the object under the mouse's last one, still (60,60).
    input().scroll({0, 2});
    EXPECT_EQ(frame(), (Events{"Button:Scroll"}));
    EXPECT_EQ(button_->pointerData.back().scrollDelta, glm::vec2(0, 2));
    input().moveMouse({300, 300});
    EXPECT_EQ(frame(), (Events{"Button:PointerExit", "Panel:PointerExit"}));
}

// Covers the events that go to the selected object rather than to what lies under a pointer; no
// pointer is used at all.
TEST_F(EventSystemTest, KeysSendMoveWithRepeatSubmitAndCancelToTheSelectedObject) {
    events_->setSelectedSceneObject(&button_->sceneObject());
    button_->journalUpdateSelected = true;
    // Read without a step, since selecting an object delivers the event inside the call.
    EXPECT_EQ(gEvents, (Events{"Button:Select"}));
    EXPECT_EQ(frame(), (Events{"Button:UpdateSelected"}));
    // Turned off again so that the frames checked below list the key events alone.
    button_->journalUpdateSelected = false;

    input().pressKey(engine::KeyCode::RightArrow);
    int moves = 0;
    std::vector<int> movedAt;
    for (int f = 1; f <= 45; ++f) {
        step();
        // Notes the frame number whenever the list has grown since the last look. The key stays
        // down through all 45 frames.
        if (static_cast<int>(button_->moves.size()) > moves) {
            moves = static_cast<int>(button_->moves.size());
            movedAt.push_back(f);
        }
    }
    // At the press, after half a second, then ten times a second (60 frames a second).
    EXPECT_EQ(movedAt, (std::vector<int>{1, 31, 37, 43}));
    EXPECT_EQ(button_->moves.front().moveDir, engine::MoveDirection::Right);
    EXPECT_EQ(button_->moves.front().moveVector, glm::vec2(1, 0));
    input().releaseKey(engine::KeyCode::RightArrow);
    input().pressKey(engine::KeyCode::UpArrow);
    // This is frame 46 of the count, before the right arrow's next repeat would have been due: a
    // new direction is sent at once instead of waiting for it.
    step();
    EXPECT_EQ(button_->moves.back().moveDir, engine::MoveDirection::Up);

    input().pressKey(engine::KeyCode::Return);
    // The up arrow is still held, but no repeat of it is due yet, so the frame shows the submit
    // alone.
    EXPECT_EQ(frame(), (Events{"Button:Submit"}));
    input().pressKey(engine::KeyCode::Escape);
    EXPECT_EQ(frame(), (Events{"Button:Cancel"}));

    // The button remains selected; the switch alone silences the key. Update-selected is not
    // journaled at this point, so the empty frame says nothing about it.
    events_->sendNavigationEvents = false;
    input().pressKey(engine::KeyCode::KeypadEnter);
    EXPECT_TRUE(frame().empty());
}

// Disables the event system in the middle of a drag and then its successor, and looks at what is
// delivered and which system is current after each.
TEST_F(EventSystemTest, OnlyTheFirstEnabledEventSystemDeliversAndDisablingOneClosesItsPresses) {
    auto& second = lframe::test::makeEventSystem("Second");
    EXPECT_EQ(engine::EventSystem::current(), events_);

    input().beginTouch(1, {60, 60});
    step();
    // 20 pixels, so a drag is under way, while x 80 is still inside the button: there is something
    // to close for the press, the drag, the hover and the selection.
    input().moveTouch(1, {80, 60});
    step();
    gEvents.clear();
    events_->setEnabled(false);
    // Delivered within setEnabled(), with no step in between. The press is called off rather than
    // released, so there is an up and an end drag but neither a click nor a drop.
    EXPECT_EQ(gEvents, (Events{"Button:PointerUp", "Button:EndDrag", "Button:PointerExit",
                               "Panel:PointerExit", "Button:Deselect"}));
    EXPECT_EQ(events_->currentSelectedSceneObject(), nullptr);
    // The second system takes over at once, not in the next frame.
    EXPECT_EQ(engine::EventSystem::current(), &second);

    second.setEnabled(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    input().endTouch(1, {80, 60});
    input().beginTouch(2, {60, 60});
    // With no current event system, lifting the old finger and putting down a new one reach no
    // handler. A second frame is watched so that an event arriving late would show as well.
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
}

TEST_F(EventSystemTest, OverUiMeansAHitOfAUiRaycaster) {
    EXPECT_TRUE(events_->isPointerOverUI({60, 60}));
    EXPECT_FALSE(events_->isPointerOverUI({600, 60}));
    // The same raycaster, rects and point as before; just the kind differs, so a hit alone does
    // not count as being over the UI.
    raycaster_->hitKind = engine::RaycasterKind::Physics;
    EXPECT_FALSE(events_->isPointerOverUI({60, 60}));
    std::vector<engine::RaycastResult> hits;
    events_->raycastAll({60, 60}, hits);
    // The button and the panel both hold the point, and the one in front comes first.
    ASSERT_EQ(hits.size(), 2u);
    // RectRaycaster does not set the kind in its results, so the value expected here has to be
    // supplied outside its raycast().
    EXPECT_EQ(hits[0].kind, engine::RaycasterKind::Physics);
    EXPECT_EQ(hits[0].sceneObject.get(), &button_->sceneObject());
}

}  // namespace
}  // namespace lframe::test
