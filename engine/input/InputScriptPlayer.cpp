/*
 * Walks the script's steps in written order each time feed() is called. A step that is due and not
 * yet marked in done_ has its positions turned into lower-left pixels and its events posted.
 * remaining_ counts the unmarked steps and reaches zero when the script has ended.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/frame/FrameLoop.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// The clock's sum of frame steps may fall a hair short of the time written in the script.
constexpr double kTimeTolerance = 1e-6;

bool isDue(const InputScriptStep& step) {
    const FrameTime& now = FrameLoop::instance().time();
    if (step.when == InputScriptStep::When::Frame) return step.frame <= now.frameCount;
    // For a step at 2.5 s, a clock reading 2.4999995 is already due; 2.49 is not.
    return now.realtimeSinceStartup + kTimeTolerance >= step.time;
}

bool isPosition(InputEvent::Kind kind) {
    using Kind = InputEvent::Kind;
    switch (kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp: return true;
        default: return false;
    }
}

}  // namespace

InputEvent InputScriptPlayer::fromScriptOrigin(InputEvent event) const {
    // Scroll, key and text events pass through unchanged. On a screen 720 pixels high, y 100
    // becomes 620.
    if (script_.origin() == InputScript::Origin::TopLeft && isPosition(event.kind))
        event.position.y = static_cast<float>(Screen::height()) - event.position.y;
    return event;
}

InputScriptPlayer::InputScriptPlayer(InputScript script)
    : script_(std::move(script)),
      done_(script_.steps().size(), false),
      remaining_(script_.steps().size()) {}

void InputScriptPlayer::feed(InputSystem& input) {
    const auto& steps = script_.steps();
    for (std::size_t i = 0; i < steps.size() && remaining_ > 0; ++i) {
        if (done_[i] || !isDue(steps[i])) continue;
        // Marked before posting, so a step that throws midway is not posted again next frame.
        done_[i] = true;
        --remaining_;
        for (const InputEvent& event : steps[i].events) input.post(fromScriptOrigin(event));
        if (steps[i].quit) Application::quit();
    }
}

}  // namespace engine
