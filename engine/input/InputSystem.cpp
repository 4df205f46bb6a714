/*
 * Collects input events in one queue, pending_, and turns them into the state of a frame. The post
 * helpers only add to the queue; runPhase() drains it in phase Input, once the feeds have added
 * theirs. Phase Update then hands control to the UI event system.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/input/InputFeed.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

InputSystem* gCurrent = nullptr;

}  // namespace

InputSystem::InputSystem() {
    state_.setTouchFromMouse(!Application::isAuthoring());
    gCurrent = this;
}

InputSystem::~InputSystem() {
    // Destroying an older system must not clear the pointer to one constructed after it.
    if (gCurrent == this) gCurrent = nullptr;
}

InputSystem* InputSystem::current() noexcept {
    return gCurrent;
}

void InputSystem::post(InputEvent event) {
    pending_.push_back(std::move(event));
}

void InputSystem::pressMouse(glm::vec2 at, MouseButton button) {
    post(InputEvent::mouseDown(at, button));
}

void InputSystem::releaseMouse(glm::vec2 at, MouseButton button) {
    post(InputEvent::mouseUp(at, button));
}

void InputSystem::moveMouse(glm::vec2 to) {
    post(InputEvent::mouseMove(to));
}

void InputSystem::scroll(glm::vec2 delta) {
    post(InputEvent::scroll(delta));
}

void InputSystem::pressKey(KeyCode key) {
    post(InputEvent::keyDown(key));
}

void InputSystem::releaseKey(KeyCode key) {
    post(InputEvent::keyUp(key));
}

void InputSystem::typeText(std::string utf8) {
    post(InputEvent::typed(std::move(utf8)));
}

void InputSystem::beginTouch(int fingerId, glm::vec2 at) {
    post(InputEvent::touchDown(fingerId, at));
}

void InputSystem::moveTouch(int fingerId, glm::vec2 to) {
    post(InputEvent::touchMove(fingerId, to));
}

void InputSystem::endTouch(int fingerId, glm::vec2 at) {
    post(InputEvent::touchUp(fingerId, at));
}

void InputSystem::cancelTouch(int fingerId) {
    post(InputEvent::touchCancel(fingerId));
}

void InputSystem::addFeed(InputFeed& feed) {
    if (std::ranges::find(feeds_, &feed) == feeds_.end()) feeds_.push_back(&feed);
}

void InputSystem::removeFeed(InputFeed& feed) {
    std::erase(feeds_, &feed);
}

void InputSystem::runPhase(FramePhase phase) {
    if (phase == FramePhase::Update) {
        EventSystem::processCurrent();
        return;
    }
    if (phase != FramePhase::Input) return;
    // A feed may remove itself (a script that ended): walk a copy.
    const std::vector<InputFeed*> feeds = feeds_;
    // The copy may still name a feed that an earlier one removed during this pass, so each is
    // looked up in feeds_ before the call.
    for (InputFeed* feed : feeds)
        if (std::ranges::find(feeds_, feed) != feeds_.end()) {
            try {
                feed->feed(*this);
            } catch (...) {
                // One broken feed must not take the frame's input away from the others.
                Log::exception(std::current_exception());
            }
        }
    // Comes after the feeds so their events can reach this frame. The loop stops at the first
    // event apply() refuses and leaves it at the front, keeping the order: with press, release,
    // move of one button queued, this frame takes the press, the next the other two.
    state_.beginFrame();
    while (!pending_.empty() && state_.apply(pending_.front())) pending_.pop_front();
    state_.endFrame();
}

}  // namespace engine
