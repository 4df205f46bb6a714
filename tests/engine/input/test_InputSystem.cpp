// The frame's input state: edges that last one frame, presses and releases kept in separate
// frames, fingers and the mouse's emulated touch, keys and text, and feeds.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::MouseButton;
using engine::TouchPhase;

class InputSystemTest : public lframe::test::EngineFixture {
protected:
    engine::InputSystem& input() { return engine_->input(); }
};

// What one frame shows of the left button and of the first touch, so that five frames can be
// compared as a table.
struct MouseFrame {
    bool held, down, up;
    int touches;
    TouchPhase phase;
    glm::vec2 delta;
};

// Takes the left button through press, hold, move, release and rest, one frame each, and records
// both views of it: the mouse button and the touch made from it.
TEST_F(InputSystemTest, MouseEdgesLastOneFrameAndTheLeftButtonIsTheFirstTouch) {
    input().pressMouse({10, 20});
    step();
    std::vector<MouseFrame> seen;
    // Has to be called after a step, because posted input shows in the state only once a frame has
    // taken it in.
    auto record = [&] {
        seen.push_back({Input::getMouseButton(0), Input::getMouseButtonDown(0),
                        Input::getMouseButtonUp(0), Input::touchCount(), Input::getTouch(0).phase,
                        Input::getTouch(0).deltaPosition});
    };
    record();
    step();  // held, not moved
    record();
    // Two moves in one frame add up to a single one: from (10,20) to (18,24) the delta is (8,4),
    // and the point between leaves no trace.
    input().moveMouse({15, 20});
    input().moveMouse({18, 24});
    step();
    record();
    // Released where the last move ended, so the delta of the final touch frame is zero.
    input().releaseMouse({18, 24});
    step();
    record();
    step();
    record();

    const std::vector<MouseFrame> expected = {
        {true, true, false, 1, TouchPhase::Began, {0, 0}},
        {true, false, false, 1, TouchPhase::Stationary, {0, 0}},
        {true, false, false, 1, TouchPhase::Moved, {8, 4}},
        {false, false, true, 1, TouchPhase::Ended, {0, 0}},
        {false, false, false, 0, TouchPhase::Began, {0, 0}},  // no touch: a default one
    };
    // Stops the test on a mismatch, as the loop below indexes both lists with the same number.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].up, expected[i].up);
        EXPECT_EQ(seen[i].touches, expected[i].touches);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_EQ(seen[i].delta, expected[i].delta);
    }
    EXPECT_EQ(Input::mousePosition(), glm::vec2(18, 24));
}

// Events are taken in the order posted. When one would undo an edge of the same button, key or
// finger in the current frame, it and the events behind it wait for the next frame.
TEST_F(InputSystemTest, APressAndItsReleaseInOneFrameTakeTwoFramesInOrder) {
    input().pressMouse({5, 5});
    input().releaseMouse({6, 6});
    input().pressKey(KeyCode::A);  // reported after the release: waits with it
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    // The position of the release waits along with it, so the mouse is still where it was pressed.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(5, 5));
    EXPECT_FALSE(Input::getKey(KeyCode::A));
    // The release and the key press behind it.
    EXPECT_EQ(input().pendingEvents(), 2u);
    step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(6, 6));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::A));

    // The same for keys and fingers.
    input().releaseKey(KeyCode::A);
    input().pressKey(KeyCode::A);
    input().beginTouch(3, {1, 1});
    // Four events spread over three frames: first the key's release, then its press together with
    // the finger going down, then the finger's end. The finger's start waits in the first frame
    // because it stands behind the key press.
    input().endTouch(3, {2, 2});
    step();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::A));
    step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::A));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(2, 2));
}

// The order of touches is neither by finger id nor purely by time: the mouse's touch is first even
// though it starts last, and finger 7 precedes finger 2 because it went down earlier.
TEST_F(InputSystemTest, FingersFollowTheEmulatedTouchInTheOrderTheyWentDown) {
    input().beginTouch(7, {100, 100});
    input().beginTouch(2, {200, 200});
    step();
    input().pressMouse({50, 50});
    input().moveTouch(2, {210, 190});
    step();
    auto touches = Input::touches();
    ASSERT_EQ(touches.size(), 3u);
    // The touch made from the mouse has finger id 0.
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[1].fingerId, 7);
    EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[2].fingerId, 2);
    EXPECT_EQ(touches[2].phase, TouchPhase::Moved);
    // From (200,200) to (210,190).
    EXPECT_EQ(touches[2].deltaPosition, glm::vec2(10, -10));

    input().cancelTouch(7);
    input().endTouch(2, {210, 190});
    input().moveTouch(9, {1, 1});  // never went down: ignored
    step();
    touches = Input::touches();
    // A finger that was lifted or cancelled is still listed for the one frame that reports its
    // last phase, so the count stays at three here and drops after the next step.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(Input::touchCount(), 1);  // only the held mouse
}

// The setting is given to a new engine, since it is part of the configuration. The left button
// then works as a button but makes no touch.
TEST_F(InputSystemTest, TheAuthoringEnvironmentKeepsTheMouseApartFromTouches) {
    auto config = defaultConfig();
    config.app.isAuthoring = true;
    makeEngine(config);
    EXPECT_FALSE(Input::touchFromMouse());
    input().pressMouse({1, 1});
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

// Input of different sorts posted together reaches one frame, and the parts that belong to a
// single frame are gone in the next.
TEST_F(InputSystemTest, KeysTextAndTheWheel) {
    input().pressKey(KeyCode::Escape);
    // Being ignored, the repeat does not close the frame either: the text and the wheel posted
    // after it still arrive together with the first press.
    input().pressKey(KeyCode::Escape);  // auto-repeat: no second press
    // Holds a two-byte UTF-8 character, which has to come through unbroken when the pieces are
    // joined.
    input().typeText("h\xC3\xA9");
    input().typeText("llo");
    input().scroll({0, 1});
    // Wheel amounts within a frame are added, 1 and 2 to 3, while text is appended in the order
    // typed.
    input().scroll({0, 2});
    step();
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9llo");
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));

    input().releaseKey(KeyCode::Escape);
    input().releaseKey(KeyCode::Space);  // not held: ignored
    step();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::getKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    // Text and wheel last one frame and start empty again in the next, without an event to end
    // them.
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));

    input().pressMouse({0, 0}, MouseButton::Right);
    step();
    EXPECT_TRUE(Input::anyKey());  // mouse buttons count as keys here
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);  // only the left button is a touch
}

// Reads the state in every phase Update.
class Sampler : public engine::Behaviour {
public:
    std::vector<bool> held;
    // Not owned. It must be set before the first step, because the first update posts through it.
    engine::InputSystem* input = nullptr;

protected:
    void onUpdate() override {
        // Sampled before the key is posted below, so the first entry is false in any case; it is
        // the later entries that show when the press arrives.
        held.push_back(engine::Input::getKey(KeyCode::Space));
        // Posted mid-frame: part of the next frame, never of this one.
        if (held.size() == 1) input->pressKey(KeyCode::Space);
    }
};

class ThrowingFeed : public engine::InputFeed {
    void feed(engine::InputSystem&) override { throw std::runtime_error("feed broke"); }
};

class KeyFeed : public engine::InputFeed {
    void feed(engine::InputSystem& input) override { input.pressKey(KeyCode::B); }
};

// Two sources of input with different timing: what a component posts during its update counts for
// the following frame, what a feed posts counts for the frame being started.
TEST_F(InputSystemTest, WhatIsPostedDuringAFrameAndByFeedsBelongsToTheRightFrame) {
    auto& sampler = *engine::SceneObject::create("Sampler")->addComponent<Sampler>();
    sampler.input = &input();
    step(1.0 / 60, 3);
    // Posted in the first update, held in the second and the third.
    EXPECT_EQ(sampler.held, (std::vector<bool>{false, true, true}));

    ThrowingFeed broken;
    KeyFeed keys;
    // The broken feed goes in before the working one, so the key press below shows that an
    // exception in one feed does not keep the next from running. The exception itself ends up in
    // the log.
    input().addFeed(broken);
    input().addFeed(keys);
    step();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::B));  // posted by the feed in this very frame
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "feed broke"));
    // Both feeds are locals and are gone before the fixture's engine, so they are taken out here.
    input().removeFeed(broken);
    input().removeFeed(keys);
}

}  // namespace
}  // namespace lframe::test
