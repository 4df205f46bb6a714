// LFrameExtension text helpers: case-insensitive prefix and suffix edits, in-place case changes,
// composite formatting ("{0}"), display lengths, and named groups of a regular-expression match.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Error.h"
#include "tools/LFrameExtension_Value.h"

namespace lframe {

/// Thrown when a regular expression does not compile; the message holds PCRE2's reason and offset.
class LRegexPatternException : public engine::Error {
public:
    using Error::Error;
};

/// The first match of a regular expression (PCRE2 syntax, UTF-8; \w, \d and \b know Unicode) in a
/// text, with its groups.
/// The match keeps its own copy of the captured texts.
///
/// \code
///   auto m = lframe::RegexMatch::Match(R"((?<name>\w+)_(?<ver>\d+)\.b)", "ui_12.b");
///   std::string ver = lframe::LFrameExtension::GetGroupsValue(m, "ver");  // "12"
/// \endcode
class RegexMatch {
public:
    /// Throws LRegexPatternException when `pattern` does not compile.
    [[nodiscard]] static RegexMatch Match(std::string_view pattern, std::string_view subject);

    [[nodiscard]] bool Success() const noexcept { return success_; }
    /// The whole matched text; empty without a match.
    [[nodiscard]] const std::string& Value() const noexcept { return value_; }
    /// The text of the named group, or nothing when the match failed, the pattern has no such
    /// group or the group took no part in the match.
    [[nodiscard]] std::optional<std::string> Group(std::string_view name) const;

private:
    bool success_ = false;
    std::string value_;
    std::vector<std::pair<std::string, std::optional<std::string>>> namedGroups_;
};

namespace LFrameExtension {

// Letter case is compared and changed per Unicode character with the simple one-to-one mappings
// of the Latin (ASCII, Latin-1, Latin Extended-A), Greek, Cyrillic and full-width Latin letters;
// other characters have no case here. Invalid UTF-8 bytes are kept as they are.

/// Whether `text` begins with `prefix`, ignoring letter case.
[[nodiscard]] bool StartsWith_S(std::string_view text, std::string_view prefix);
/// Whether `text` ends with `suffix`, ignoring letter case.
[[nodiscard]] bool EndsWith_S(std::string_view text, std::string_view suffix);
/// Whether the last character of `text` is `last`; an empty text ends with nothing.
[[nodiscard]] bool EndsWith_S(std::string_view text, char last) noexcept;
/// Whether `text` ends with '/' (a backslash does not count).
[[nodiscard]] bool IsDirPath(std::string_view text) noexcept;

/// `text` without a leading `prefix` (compared ignoring case); `text` unchanged otherwise.
///
/// \code
///   lframe::LFrameExtension::RemoveStart("Assets/x", "assets/");  // "x"
/// \endcode
[[nodiscard]] std::string RemoveStart(std::string_view text, std::string_view prefix);
/// `text` without a trailing `suffix` (compared ignoring case); `text` unchanged otherwise.
[[nodiscard]] std::string RemoveEnd(std::string_view text, std::string_view suffix);
/// `text` without any occurrence of `piece` (case-sensitive); an empty piece removes nothing.
[[nodiscard]] std::string Remove(std::string_view text, std::string_view piece);
/// `text` without any ' ' (tabs and line breaks stay).
[[nodiscard]] std::string TrimSpace(std::string_view text);

/// In place: every lower-case letter upper-cased; returns `text`.
std::string& ToUpper_S(std::string& text);
/// In place: every upper-case letter lower-cased; returns `text`.
std::string& ToLower_S(std::string& text);
/// A copy whose first character is lower-cased.
[[nodiscard]] std::string ToLowerFirst(std::string_view text);
/// In place: the first upper-case letter anywhere in the text is lower-cased ("myName" becomes
/// "myname"); returns `text`.
std::string& ToLowerFirst_S(std::string& text);

/// Number of characters that take three bytes or more in UTF-8, such as Chinese characters:
/// (UTF-8 bytes − UTF-16 units) / 2, so a character outside the basic plane (4 bytes, 2 units)
/// counts 1 and two 2-byte characters count 1 together.
[[nodiscard]] int GetChineseCharCount(std::string_view text) noexcept;
/// A display length: UTF-8 bytes − GetChineseCharCount, so a Chinese character counts 2 and an
/// ASCII character 1.
[[nodiscard]] int GetLength(std::string_view text) noexcept;

/// The captured text of group `groupName` when the match and the group both succeeded, else "".
[[nodiscard]] std::string GetGroupsValue(const RegexMatch& match, std::string_view groupName);

/// Empties a text builder.
inline void Clear(std::string& builder) noexcept {
    builder.clear();
}

namespace detail {
/// Composite formatting of already printed arguments; nothing when the format does not fit them.
[[nodiscard]] std::optional<std::string> FormatComposite(std::string_view format,
                                                         std::span<const std::string> args);
void LogFormatError(std::string_view format, std::span<const std::string> args);
}  // namespace detail

/// Composite formatting: "{0}", "{1}" ... are replaced by the arguments' text forms (as
/// LTool::ConnectString prints them), "{0,5}" right-aligns in 5 characters and "{0,-5}"
/// left-aligns,
/// "{{" and "}}" stand for braces. Without arguments the format is returned as it is. A format
/// that does not fit its arguments (an index without an argument, a lone brace, a ":format" part,
/// which this formatter does not take) logs the error "Format_Ex Error {0}" with the format, then
/// the arguments joined by ", " as a second error, and returns the format unchanged.
///
/// \code
///   lframe::LFrameExtension::Format_Ex("{0} of {1} {{done}}", 3, 10);  // "3 of 10 {done}"
/// \endcode
template <class... Args>
requires(!(sizeof...(Args) == 1 &&
           (std::is_convertible_v<const Args&, std::span<const std::string>> && ...)))
    [[nodiscard]] std::string Format_Ex(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(format);
    } else {
        const std::string texts[] = {detail::TextOf(args)...};
        if (auto formatted = detail::FormatComposite(format, texts)) return std::move(*formatted);
        detail::LogFormatError(format, texts);
        return std::string(format);
    }
}

/// The same over a list of texts made at run time (pieces split from a template, say); an empty
/// list returns the format as it is.
[[nodiscard]] inline std::string Format_Ex(std::string_view format,
                                           std::span<const std::string> args) {
    if (args.empty()) return std::string(format);
    if (auto formatted = detail::FormatComposite(format, args)) return std::move(*formatted);
    detail::LogFormatError(format, args);
    return std::string(format);
}

}  // namespace LFrameExtension
}  // namespace lframe
