// Input scripts: the format, its errors, and a replay that drives the frame's input.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::InputEvent;
using engine::InputScript;
using Kind = engine::InputEvent::Kind;

// Parses one script that uses the whole range of commands and then checks selected steps by index.
// Nothing is replayed: the test looks at the parsed data alone.
TEST(InputScriptTest, EveryCommandBecomesItsEvents) {
    // The text opens with a UTF-8 byte order mark directly before a comment. If the mark were not
    // skipped, the first line would be read as a step and parsing would fail.
    const InputScript script = InputScript::parse(
        "\xEF\xBB\xBF# a session\n"
        "\n"
        "frame 3  press 640 360\n"
        "frame 4  move 700.5 360   # half a pixel\n"
        "frame 5  release 700 360 right\n"
        "frame 6  click 1 2 middle\n"
        "time 2.5 key Escape\n"
        "frame 7  keydown LeftShift\n"
        "frame 7  keyup LeftShift\n"
        "frame 8  type \"say \\\"hi\\\" # not a comment\"\n"
        "frame 9  scroll 0 -3\n"
        "frame 10 touch 2 down 5 6\n"
        "frame 11 touch 2 move 7 8\n"
        "frame 12 touch 2 up 7 8\n"
        "frame 13 touch 4 cancel\n"
        "frame 99 quit\n");
    const auto& steps = script.steps();
    // The sixteen lines less the comment and the blank one. The count also shows that a click or a
    // key stays one step, although it holds two events.
    ASSERT_EQ(steps.size(), 14u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].frame, 3);
    EXPECT_EQ(steps[0].events[0].kind, Kind::MouseDown);
    EXPECT_EQ(steps[0].events[0].position, glm::vec2(640, 360));
    // The script names no button here, and the left one is the default.
    EXPECT_EQ(steps[0].events[0].button, engine::MouseButton::Left);
    // The trailing comment is cut off before the arguments are checked; otherwise its words would
    // be reported as unexpected.
    EXPECT_EQ(steps[1].events[0].position, glm::vec2(700.5f, 360));
    EXPECT_EQ(steps[2].events[0].button, engine::MouseButton::Right);
    // A click turns into a press and a release, both with the button given at the end of the line.
    // The same holds for a key command, which yields a key down and a key up.
    ASSERT_EQ(steps[3].events.size(), 2u);
    EXPECT_EQ(steps[3].events[1].kind, Kind::MouseUp);
    EXPECT_EQ(steps[3].events[1].button, engine::MouseButton::Middle);
    // A step is due either by frame or by time, and this field tells which of the two values
    // applies.
    EXPECT_EQ(steps[4].when, engine::InputScriptStep::When::Time);
    EXPECT_DOUBLE_EQ(steps[4].time, 2.5);
    ASSERT_EQ(steps[4].events.size(), 2u);
    EXPECT_EQ(steps[4].events[0].key, engine::KeyCode::Escape);
    EXPECT_EQ(steps[4].events[1].kind, Kind::KeyUp);
    // Inside the quotes a number sign is ordinary text, and a backslash before a quote stands for
    // the quote itself.
    EXPECT_EQ(steps[7].events[0].text, "say \"hi\" # not a comment");
    // The scroll amount travels in the position field, so code that converts positions has to
    // leave scroll events out.
    EXPECT_EQ(steps[8].events[0].position, glm::vec2(0, -3));
    EXPECT_EQ(steps[9].events[0].kind, Kind::TouchDown);
    EXPECT_EQ(steps[9].events[0].fingerId, 2);
    EXPECT_EQ(steps[11].events[0].kind, Kind::TouchUp);
    EXPECT_EQ(steps[12].events[0].kind, Kind::TouchCancel);
    EXPECT_TRUE(steps[13].quit);
    // Quitting is a flag of the step, not an input event.
    EXPECT_TRUE(steps[13].events.empty());
}

// Runs a table of broken lines through the parser and compares the complete message. Changing the
// wording, the list of allowed words or the place prefix in the parser means changing this table
// with it.
TEST(InputScriptTest, ALineThatCannotBeReadNamesItsPlaceAndWhy) {
    struct Case {
        const char* line;
        // The whole text of the exception, including the file name handed to parse().
        const char* message;
    };
    const Case cases[] = {
        {"press 1 2", "s.txt:2: a step starts with 'frame N' or 'time S', not 'press'"},
        {"frame", "s.txt:2: 'frame' needs a number"},
        {"frame 0 press 1 2", "s.txt:2: bad frame number '0' (frames start at 1)"},
        {"frame x press 1 2", "s.txt:2: bad frame number 'x' (frames start at 1)"},
        {"time -1 press 1 2", "s.txt:2: bad time '-1' (seconds, 0 or more)"},
        {"frame 2", "s.txt:2: missing command"},
        {"frame 2 presss 1 2", "s.txt:2: unknown command 'presss'"},
        {"frame 2 press 1", "s.txt:2: press needs y"},
        {"frame 2 press 1 two", "s.txt:2: y of press: 'two' is not a number"},
        {"frame 2 press 1 2 thumb",
         "s.txt:2: unknown mouse button 'thumb' (left, right or middle)"},
        {"frame 2 release 1 2 left extra", "s.txt:2: unexpected 'extra' after release"},
        {"frame 2 key Esc", "s.txt:2: unknown key 'Esc'"},
        {"frame 2 key None", "s.txt:2: unknown key 'None'"},
        {"frame 2 type hello", "s.txt:2: type needs its text in double quotes"},
        {"frame 2 type \"open", "s.txt:2: unterminated string"},
        {"frame 2 type \"a\\qb\"", "s.txt:2: unknown escape '\\q' in a string"},
        {"frame 2 touch one down 1 2", "s.txt:2: finger id 'one' is not a whole number"},
        {"frame 2 touch 1 lift 1 2",
         "s.txt:2: unknown touch action 'lift' (down, move, up or cancel)"},
        {"frame 2 quit now", "s.txt:2: unexpected 'now' after quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            // The comment line in front puts the broken line second, which is why the messages say
            // 2: skipped lines count too. The result is discarded, since the exception is all that
            // matters.
            static_cast<void>(InputScript::parse(std::string("# fine\n") + c.line, "s.txt"));
            // Reached when the parser accepts the line. It marks the test as failed without
            // leaving the loop, so the remaining cases still run, and the trace above names the
            // one that failed.
            ADD_FAILURE() << "no error";
        } catch (const engine::InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The header may appear once and before the first step. It changes how positions are read at
// replay but not the parsed numbers.
TEST(InputScriptTest, AnOriginHeaderBeforeTheStepsChoosesTheCorner) {
    // Without a header the origin is the bottom left corner.
    EXPECT_EQ(InputScript::parse("frame 1 click 1 2").origin(), InputScript::Origin::BottomLeft);
    const InputScript top = InputScript::parse(
        "# read off a screenshot\norigin top-left\n"
        "frame 1 click 1 2\n");
    EXPECT_EQ(top.origin(), InputScript::Origin::TopLeft);
    // The parser cannot flip the position, because the height to flip against is that of the
    // screen in the frame the step runs.
    EXPECT_EQ(top.steps()[0].events[0].position, glm::vec2(1, 2));  // as written
    EXPECT_EQ(InputScript::parse("origin bottom-left\nframe 1 quit").origin(),
              InputScript::Origin::BottomLeft);

    struct Case {
        const char* text;
        const char* message;
    };
    // These texts are parsed as they stand, without a line in front, so the numbers in the
    // messages are those of the table's own text.
    const Case cases[] = {
        {"frame 1 quit\norigin top-left", "s.txt:2: origin comes before the first step"},
        {"origin top-left\norigin top-left", "s.txt:2: origin is given twice"},
        {"origin centre", "s.txt:1: unknown origin 'centre' (bottom-left or top-left)"},
        {"origin", "s.txt:1: origin needs bottom-left or top-left"},
        {"origin top-left now", "s.txt:1: unexpected 'now' after origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            static_cast<void>(InputScript::parse(c.text, "s.txt"));
            ADD_FAILURE() << "no error";
        } catch (const engine::InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

class InputScriptReplayTest : public lframe::test::EngineFixture {};

// What the game sees of the mouse in each frame.
class Watcher : public engine::Behaviour {
public:
    std::vector<std::string> seen;

protected:
    // Builds one line per frame from the edges and the text, in a fixed order, starting with the
    // frame number. For a press in frame 2 that gives "2: down".
    void onUpdate() override {
        std::string frame = std::to_string(engine::Time::frameCount()) + ":";
        if (engine::Input::getMouseButtonDown(0)) frame += " down";
        if (engine::Input::getMouseButtonUp(0)) frame += " up";
        if (engine::Input::getKeyDown(engine::KeyCode::Escape)) frame += " esc-down";
        if (engine::Input::getKeyUp(engine::KeyCode::Escape)) frame += " esc-up";
        if (!engine::Input::inputString().empty()) frame += " text=" + engine::Input::inputString();
        // A frame in which nothing happened still ends in the colon of its number and is left out,
        // so the list holds the eventful frames alone.
        if (frame.back() != ':') seen.push_back(frame);
    }
};

// Replays a script whose steps are not in the order they fall due. The time step is written before
// those of frame 4 but runs after them, so a step that is not due yet must not hold up the ones
// behind it.
TEST_F(InputScriptReplayTest, StepsRunInTheFrameTheyAreDueAndQuitEndsTheSession) {
    auto& watcher = *engine::SceneObject::create("Watcher")->addComponent<Watcher>();
    engine::InputScriptPlayer player(
        InputScript::parse("frame 2 click 10 10\n"
                           "time 0.1 key Escape\n"  // 0.1 s at 60 frames per second: frame 6
                           "frame 4 type \"b\"\n"
                           "frame 4 type \"a\"\n"  // written later, typed later in the same frame
                           "frame 9 quit\n"));
    engine_->input().addFeed(player);
    // The limit of 20 keeps the loop finite if the quit is never requested.
    for (int i = 0; i < 20 && !engine::Application::isQuitRequested(); ++i) step();
    // The player is a local that is destroyed before the fixture's engine, so it is taken out of
    // the feeds first. The same goes for the players in the tests below.
    engine_->input().removeFeed(player);

    // The click and the key are each written as one step but take two frames, 2 and 3, then 6 and
    // 7, because a press and its release are kept in separate frames.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"2: down", "3: up", "4: text=ba",
                                                      "6: esc-down", "7: esc-up"}));
    EXPECT_TRUE(player.finished());
    // The quit is visible as soon as frame 9 is over, so the loop ends without a tenth step.
    EXPECT_EQ(engine_->time().frameCount, 9);
}

// Checks that a position measured from the top is converted when its step runs, with the screen
// height of that moment, by changing the height halfway through.
TEST_F(InputScriptReplayTest, ATopLeftScriptIsFlippedAgainstTheScreenHeightOfItsFrame) {
    engine::Screen::setSize(640, 360);
    engine::InputScriptPlayer player(
        InputScript::parse("origin top-left\n"
                           "frame 2 click 10 20\n"
                           "frame 3 scroll 0 -3\n"
                           "frame 4 move 10 20\n"
                           "frame 5 touch 1 down 30 40\n"));
    engine_->input().addFeed(player);
    // Two frames at once, to reach the click of frame 2. Its y is 360 minus 20, which makes 340.
    step(1.0 / 60, 2);
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(10, 340));
    step();
    EXPECT_EQ(engine::Input::mouseScrollDelta(), glm::vec2(0, -3));  // a delta, not a position
    engine::Screen::setSize(640, 480);  // resized: the distance to the top edge stays
    step();
    // The script gives the same point as in frame 2, but the height is now 480, so y becomes 460.
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(10, 460));
    step();
    ASSERT_GE(engine::Input::touchCount(), 1);
    // Fingers are listed after the mouse's emulated touch, so the last entry is the finger whether
    // or not that touch is present. Its y is 480 minus 40.
    EXPECT_EQ(engine::Input::getTouch(engine::Input::touchCount() - 1).position,
              glm::vec2(30, 440));
    engine_->input().removeFeed(player);
    // The size is set through static calls rather than on the fixture's engine, so the test puts
    // the default back itself.
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Covers a player that is added late, and reading scripts from disk, both when it works and when
// the file is missing.
TEST_F(InputScriptReplayTest, StepsAlreadyPastRunAtOnceAndFilesAreRead) {
    step(1.0 / 60, 5);
    const auto file = root_.path() / "late.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before load() opens the file.
    std::ofstream(file) << "frame 2 press 3 4\n";
    engine::InputScriptPlayer player(InputScript::load(file));
    engine_->input().addFeed(player);
    // The sixth frame, well after the one the step asks for. The step is caught up on in the first
    // frame the player sees instead of being dropped.
    step();
    EXPECT_TRUE(engine::Input::getMouseButtonDown(0));
    engine_->input().removeFeed(player);

    try {
        static_cast<void>(InputScript::load(root_.path() / "missing.txt"));
        ADD_FAILURE() << "no error";
    } catch (const engine::InputScriptError& e) {
        // A missing file raises the same exception type as a bad line. Just a fragment is
        // compared, since the folder in front of the name differs from run to run.
        EXPECT_NE(std::string(e.what()).find("missing.txt: cannot read the input script"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace lframe::test
