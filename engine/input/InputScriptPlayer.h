// Replays an input script into the input system, frame by frame.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/input/InputScript.h"

namespace engine {

/// An InputFeed that posts each step of its script in the frame the step is due (see
/// InputScript): a step whose frame or time has passed when the player is first asked runs at
/// once. A `quit` step asks the app to quit after posting its events. A script written from the
/// top-left corner (`origin top-left`) has its positions flipped against the screen's height of
/// the moment.
///
/// \code
///   engine::InputScriptPlayer player(engine::InputScript::parse("frame 2 click 10 10"));
///   engine.input().addFeed(player);
///   engine.step(1.0 / 60, 3);        // frame 2: button down; frame 3: up
///   bool done = player.finished();   // true
///   engine.input().removeFeed(player);
/// \endcode
class InputScriptPlayer final : public InputFeed {
public:
    /// A player at the script's start; add it to the input system to play it.
    explicit InputScriptPlayer(InputScript script);

    /// Posts the steps due by this frame that have not run yet.
    void feed(InputSystem& input) override;
    /// Every step has run.
    [[nodiscard]] bool finished() const noexcept { return remaining_ == 0; }
    /// The script it plays.
    [[nodiscard]] const InputScript& script() const noexcept { return script_; }

private:
    /// The event in the engine's lower-left pixels, whatever corner the script counts from.
    [[nodiscard]] InputEvent fromScriptOrigin(InputEvent event) const;

    InputScript script_;
    std::vector<bool> done_;
    std::size_t remaining_;
};

}  // namespace engine
