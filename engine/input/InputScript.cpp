/*
 * Turns the text of an input script into steps, each holding a frame number or a time and the
 * events to post then. parse() cuts the text into lines and tokenize() splits each line into
 * tokens; readLine() reads the time and readCommand() takes the rest through Args, which hands out
 * tokens strictly in order. Helpers report a problem by throwing LineError, which parse() rethrows
 * as InputScriptError with the source name and line number, so the first bad line ends the parse.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

// The quoted flag lets coordinate() refuse "12" in quotes while it accepts a bare 12, and it keeps
// an origin in quotes from being read as the directive.
struct Token {
    std::string text;
    bool quoted = false;
};

// Errors of one line; the parser adds where it is.
struct LineError {
    std::string what;
};

// Being noreturn lets value-returning functions such as unescape() and button() end in a call to
// it.
[[noreturn]] void fail(std::string what) {
    throw LineError{std::move(what)};
}

char unescape(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case '"':
        case '\\': return c;
        default: fail(fmt::format("unknown escape '\\{}' in a string", c));
    }
}

// A blank, a quote or a '#' ends a bare word, so type"hi" gives two tokens and left#note gives
// just left. Inside quotes a '#' is ordinary text.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Lines are cut at '\n' alone, so the '\r' of a Windows line ending arrives here and is
        // skipped as a blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{.quoted = true};
            // The closing quote is the one normal way out; reaching the end of the line first is
            // an error, so a string cannot span lines.
            for (++i;; ++i) {
                if (i >= line.size()) fail("unterminated string");
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    if (++i >= line.size()) fail("unterminated string");
                    token.text += unescape(line[i]);
                } else {
                    token.text += line[i];
                }
            }
            ++i;
            tokens.push_back(std::move(token));
        } else {
            std::size_t end = line.find_first_of(" \t\r#\"", i);
            if (end == std::string_view::npos) end = line.size();
            tokens.push_back({std::string(line.substr(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

// The whole text must be consumed: for 12px, from_chars stops at the p and the result is nullopt.
// Empty text, a leading plus sign and values out of range for T fail as well.
template <class T>
std::optional<T> number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Reads the tokens of one line after its time, checking counts and kinds as it goes.
class Args {
public:
    Args(const std::vector<Token>& tokens, std::size_t first, std::string command)
        : tokens_(tokens), next_(first), command_(std::move(command)) {}

    [[nodiscard]] bool more() const { return next_ < tokens_.size(); }

    // `what` is used in the error text alone: press with nothing after it reports "press needs x".
    // The returned reference points into the token vector, so it stays valid through later calls.
    const Token& take(std::string_view what) {
        if (!more()) fail(fmt::format("{} needs {}", command_, what));
        return tokens_[next_++];
    }

    float coordinate(std::string_view what) {
        const Token& t = take(what);
        auto v = t.quoted ? std::nullopt : number<float>(t.text);
        if (!v) fail(fmt::format("{} of {}: '{}' is not a number", what, command_, t.text));
        return *v;
    }

    glm::vec2 point() {
        const float x = coordinate("x");
        return {x, coordinate("y")};
    }

    // The button is optional and must come last on the line, since a missing token means left.
    MouseButton button() {
        if (!more()) return MouseButton::Left;
        const std::string& b = take("a button").text;
        if (b == "left") return MouseButton::Left;
        if (b == "right") return MouseButton::Right;
        if (b == "middle") return MouseButton::Middle;
        fail(fmt::format("unknown mouse button '{}' (left, right or middle)", b));
    }

    KeyCode key() {
        const std::string& name = take("a key name").text;
        auto key = keyCodeFromName(name);
        // A name that maps to None is refused as well, so a key event from a script carries a real
        // key.
        if (!key || *key == KeyCode::None) fail(fmt::format("unknown key '{}'", name));
        return *key;
    }

    void end() const {
        if (more()) fail(fmt::format("unexpected '{}' after {}", tokens_[next_].text, command_));
    }

private:
    // Borrowed, not copied: the vector must outlive this object and stay unchanged meanwhile.
    const std::vector<Token>& tokens_;
    std::size_t next_;
    std::string command_;
};

// For touch 1 down 5 6, the id is 1, the action is down and the point is (5, 6). A cancel takes no
// point, so coordinates after it are left over and readCommand() refuses them.
void readTouch(Args& args, std::vector<InputEvent>& out) {
    const Token& idToken = args.take("a finger id");
    auto id = idToken.quoted ? std::nullopt : number<int>(idToken.text);
    if (!id) fail(fmt::format("finger id '{}' is not a whole number", idToken.text));
    const std::string action = args.take("down, move, up or cancel").text;
    if (action == "down") {
        out.push_back(InputEvent::touchDown(*id, args.point()));
    } else if (action == "move") {
        out.push_back(InputEvent::touchMove(*id, args.point()));
    } else if (action == "up") {
        out.push_back(InputEvent::touchUp(*id, args.point()));
    } else if (action == "cancel") {
        out.push_back(InputEvent::touchCancel(*id));
    } else {
        fail(fmt::format("unknown touch action '{}' (down, move, up or cancel)", action));
    }
}

void readCommand(const std::string& command, Args& args, InputScriptStep& step) {
    auto& out = step.events;
    if (command == "press") {
        // The point is read in its own statement because C++ leaves the order of evaluating
        // function arguments open; inside the call below, button() could take the x token first.
        glm::vec2 at = args.point();
        out.push_back(InputEvent::mouseDown(at, args.button()));
    } else if (command == "release") {
        glm::vec2 at = args.point();
        out.push_back(InputEvent::mouseUp(at, args.button()));
    } else if (command == "click") {
        glm::vec2 at = args.point();
        MouseButton b = args.button();
        // Press and release go into the same step, in this order; the key command does likewise.
        out.push_back(InputEvent::mouseDown(at, b));
        out.push_back(InputEvent::mouseUp(at, b));
    } else if (command == "move") {
        out.push_back(InputEvent::mouseMove(args.point()));
    } else if (command == "scroll") {
        out.push_back(InputEvent::scroll(args.point()));
    } else if (command == "key") {
        KeyCode k = args.key();
        out.push_back(InputEvent::keyDown(k));
        out.push_back(InputEvent::keyUp(k));
    } else if (command == "keydown") {
        out.push_back(InputEvent::keyDown(args.key()));
    } else if (command == "keyup") {
        out.push_back(InputEvent::keyUp(args.key()));
    } else if (command == "type") {
        const Token& t = args.take("a quoted text");
        if (!t.quoted) fail("type needs its text in double quotes");
        out.push_back(InputEvent::typed(t.text));
    } else if (command == "touch") {
        readTouch(args, out);
    } else if (command == "quit") {
        step.quit = true;
    } else {
        fail(fmt::format("unknown command '{}'", command));
    }
    // Runs after every command, so surplus tokens are an error: click 10 20 left 5 fails at the 5.
    args.end();
}

// Needs at least one token, which parse() ensures by skipping empty lines. In time 1.5 click 10
// 20, tokens 0 and 1 give the time, token 2 is the command, and Args starts at index 3 with the
// 10.
InputScriptStep readLine(const std::vector<Token>& tokens) {
    InputScriptStep step;
    const std::string& when = tokens[0].text;
    if (tokens.size() < 2) fail(fmt::format("'{}' needs a number", when));
    const std::string& at = tokens[1].text;
    if (when == "frame") {
        auto frame = number<std::int64_t>(at);
        if (!frame || *frame < 1)
            fail(fmt::format("bad frame number '{}' (frames start at 1)", at));
        step.frame = *frame;
    } else if (when == "time") {
        auto seconds = number<double>(at);
        // Written as a negated comparison so that NaN is refused too; a test for less than zero
        // would let it through.
        if (!seconds || !(*seconds >= 0.0))
            fail(fmt::format("bad time '{}' (seconds, 0 or more)", at));
        step.when = InputScriptStep::When::Time;
        step.time = *seconds;
    } else {
        fail(fmt::format("a step starts with 'frame N' or 'time S', not '{}'", when));
    }
    if (tokens.size() < 3) fail("missing command");
    Args args(tokens, 3, tokens[2].text);
    readCommand(tokens[2].text, args, step);
    return step;
}

InputScript::Origin readOrigin(const std::vector<Token>& tokens) {
    if (tokens.size() < 2) fail("origin needs bottom-left or top-left");
    if (tokens.size() > 2) fail(fmt::format("unexpected '{}' after origin", tokens[2].text));
    if (tokens[1].text == "bottom-left") return InputScript::Origin::BottomLeft;
    if (tokens[1].text == "top-left") return InputScript::Origin::TopLeft;
    fail(fmt::format("unknown origin '{}' (bottom-left or top-left)", tokens[1].text));
}

}  // namespace

InputScript InputScript::parse(std::string_view text, std::string_view sourceName) {
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first word and make
    // it unknown.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    InputScript script;
    int lineNumber = 0;
    bool originGiven = false;
    // The second condition runs the body once for an empty text, giving a script without steps. A
    // final newline adds no extra line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        try {
            std::vector<Token> tokens = tokenize(line);
            if (tokens.empty()) continue;
            if (tokens[0].text == "origin" && !tokens[0].quoted) {
                // Origin applies to the whole script, so it may not follow a step. A separate flag
                // catches a repeat, because origin_ alone cannot show whether it was set
                // explicitly.
                if (!script.steps_.empty()) fail("origin comes before the first step");
                if (originGiven) fail("origin is given twice");
                script.origin_ = readOrigin(tokens);
                originGiven = true;
                continue;
            }
            InputScriptStep step = readLine(tokens);
            step.line = lineNumber;
            script.steps_.push_back(std::move(step));
        } catch (const LineError& e) {
            throw InputScriptError(fmt::format("{}:{}: {}", sourceName, lineNumber, e.what));
        }
    }
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(fmt::format("{}: cannot read the input script", file.string()));
    std::ostringstream text;
    // For an empty file this insertion sets the fail bit on `text`, but str() still returns an
    // empty string, which parse() accepts.
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

}  // namespace engine
