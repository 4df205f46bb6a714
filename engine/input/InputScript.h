// Input scripts: a session's input written down frame by frame, so it can be replayed exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/log/Error.h"

namespace engine {

/// A line of an input script that cannot be read: the message is "<source>:<line>: <what>".
class InputScriptError : public Error {
public:
    using Error::Error;
};

/// One step: the events a script line posts, and when.
struct InputScriptStep {
    /// Whether the step is due at a frame number or at a time.
    enum class When : int { Frame, Time };
    /// A `frame N` or a `time S` line.
    When when = When::Frame;
    std::int64_t frame = 1;  ///< When::Frame: the frame (Time::frameCount(), the first is 1)
    double time = 0.0;       ///< When::Time: seconds of the engine's clock since start
    /// What the line posts, in order (a click is a press here and a release a frame later).
    std::vector<InputEvent> events;
    bool quit = false;  ///< asks the app to quit (Application::quit) after posting the events
    int line = 0;       ///< where it was written
};

/// A parsed input script. The format is text, one step per line:
///
///     # comments run from '#' to the end of the line; blank lines are skipped
///     origin top-left                  # optional, before the first step: y counts downward
///     frame 30  press 640 360          # left button down at pixel (640, 360)
///     frame 32  move 700 360
///     frame 34  release 700 360
///     frame 40  click 100 50 right     # press now, release the next frame
///     time 2.5  key Escape             # key down now, up the next frame (the back key)
///     frame 60  keydown LeftShift
///     frame 61  keyup LeftShift
///     frame 70  type "me@example.com"  # typed text, into the focused input field
///     frame 71  key Return
///     frame 80  scroll 0 -3            # the wheel: x sideways, y away from the user
///     frame 90  touch 1 down 200 300   # fingers by id: down, move, up X Y; cancel
///     frame 95  touch 1 up 200 300
///     frame 900 quit                   # ask the app to end
///
/// - `frame N` (N >= 1) is the frame numbered N (engine::Time::frameCount()); `time S` is the
///   first frame whose clock time since start (FrameTime::realtimeSinceStartup) is at least S
///   seconds. Steps due in the same frame run in the order they are written, and what they post
///   is part of that frame's input. Lines need not be in time order.
/// - Positions are pixels with (0, 0) at the lower-left corner of the screen, y up, as the
///   engine counts them. A header line `origin top-left`, before the first step, makes them
///   count from the top-left corner, y down, as an image viewer or a screenshot reads them:
///   (x, y) is then the engine's (x, screen height - y), taken when the step runs, so a
///   resized screen keeps the point's distance to its top edge. `origin bottom-left` is the
///   default said aloud. Scroll deltas are not positions and never flip. Buttons are `left`
///   (the default), `right`, `middle`; keys are KeyCode names ("Escape", "Return",
///   "Backspace", "UpArrow", "A", "Alpha1"...).
/// - A press and its release never fall in one frame (InputState), so `click` and `key` take
///   two frames, as do a press and a release written for the same frame.
/// - `type` takes one double-quoted string; a backslash in it escapes the next character: a
///   quote, a backslash, `n` (a line break) or `t` (a tab); any other is an InputScriptError.
///
/// \code
///   engine::InputScriptPlayer player(engine::InputScript::load("session.txt"));
///   engine.input().addFeed(player);
///   engine.step(1.0 / 60, 900);
///   engine.input().removeFeed(player);
/// \endcode
class InputScript {
public:
    /// Which corner positions count from (see the `origin` header).
    enum class Origin : int { BottomLeft, TopLeft };

    InputScript() = default;

    /// Throws InputScriptError for the first line that cannot be read; `sourceName` starts its
    /// messages.
    [[nodiscard]] static InputScript parse(std::string_view text,
                                           std::string_view sourceName = "input script");
    /// Reads and parses a file (UTF-8, a byte-order mark allowed). Throws InputScriptError when
    /// the file cannot be read or parsed.
    [[nodiscard]] static InputScript load(const std::filesystem::path& file);

    /// The steps in the order they were written.
    [[nodiscard]] const std::vector<InputScriptStep>& steps() const noexcept { return steps_; }
    /// The positions of steps() are as written; the player flips them for Origin::TopLeft.
    [[nodiscard]] Origin origin() const noexcept { return origin_; }

private:
    std::vector<InputScriptStep> steps_;
    Origin origin_ = Origin::BottomLeft;
};

}  // namespace engine
