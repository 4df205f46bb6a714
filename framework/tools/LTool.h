// LTool: general static helpers — text joining, MD5 digests, safe division, minimum and maximum,
// argument maps, HTML colour texts and growing arrays.
#pragma once

#include <concepts>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Error.h"
#include "engine/math/Color.h"
#include "tools/LFrameExtension_Value.h"

namespace lframe {

/// Thrown when a stream being digested fails to read (a disk error, not its end).
class LStreamReadException : public engine::Error {
public:
    using Error::Error;
};

class LTool {
public:
    /// The values' text forms joined with nothing between them: texts as they are, numbers in the
    /// invariant format ('.' decimal point, shortest form that reads back the same), bools as
    /// "True"/"False", enumerations and LEnum members by name. An absent value (null pointer,
    /// empty optional) adds nothing. Safe on any thread: each thread joins in a builder of its own.
    ///
    /// \code
    ///   std::string key = lframe::LTool::ConnectString("Form_", id, "_", 1.5f);  // "Form_7_1.5"
    /// \endcode
    template <class... Values>
    [[nodiscard]] static std::string ConnectString(const Values&... values) {
        // A value's ToString may itself call ConnectString; that inner join must not clear the
        // builder the outer one is filling, so it joins in a text of its own.
        bool& inUse = BuilderInUse();
        if (inUse) {
            std::string joined;
            (LFrameExtension::detail::AppendText(joined, values), ...);
            return joined;
        }
        std::string& builder = Builder();
        const BuilderLease lease(builder, inUse);
        builder.clear();
        (LFrameExtension::detail::AppendText(builder, values), ...);
        return builder;
    }

    /// MD5 (RFC 1321) of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    /// Safe on any thread.
    [[nodiscard]] static std::string StringToMD5Hash32(std::string_view inputString);
    /// MD5 of the stream's bytes from its current position to its end, same text form; the stream
    /// is left at its end. Throws LStreamReadException when the stream fails before its end.
    [[nodiscard]] static std::string FileStreamToMD5Hash32(std::istream& fileStream);

    /// The first if the second is smaller than it, else the second.
    [[nodiscard]] static float MAX(float a, float b) noexcept { return b < a ? a : b; }
    [[nodiscard]] static int MAX(int a, int b) noexcept { return b < a ? a : b; }
    /// The second if the second is smaller than the first, else the first.
    [[nodiscard]] static float MIN(float a, float b) noexcept { return b < a ? b : a; }
    [[nodiscard]] static int MIN(int a, int b) noexcept { return b < a ? b : a; }

    /// Whether every entry equals `equalTarget`: true for no entries, false for an absent list.
    [[nodiscard]] static bool IsAllEqualInt(int equalTarget, std::span<const int> values) noexcept;
    [[nodiscard]] static bool IsAllEqualInt(int equalTarget,
                                            const std::vector<int>* values) noexcept {
        return values != nullptr && IsAllEqualInt(equalTarget, std::span<const int>(*values));
    }
    template <class... Ints>
    requires(std::same_as<Ints, int>&&...)
        [[nodiscard]] static bool IsAllEqualInt(int equalTarget, Ints... values) noexcept {
        const int list[] = {equalTarget, values...};
        return IsAllEqualInt(equalTarget, std::span<const int>(list).subspan(1));
    }
    [[nodiscard]] static bool IsAllEqualLong(std::int64_t equalTarget,
                                             std::span<const std::int64_t> values) noexcept;
    [[nodiscard]] static bool IsAllEqualLong(std::int64_t equalTarget,
                                             const std::vector<std::int64_t>* values) noexcept {
        return values != nullptr &&
               IsAllEqualLong(equalTarget, std::span<const std::int64_t>(*values));
    }
    template <class... Longs>
    requires(std::integral<Longs>&&...)
        [[nodiscard]] static bool IsAllEqualLong(std::int64_t equalTarget,
                                                 Longs... values) noexcept {
        const std::int64_t list[] = {equalTarget, static_cast<std::int64_t>(values)...};
        return IsAllEqualLong(equalTarget, std::span<const std::int64_t>(list).subspan(1));
    }

    /// a / b; when b is exactly 0, logs the warning "DIVIDE b is 0" and returns 0.
    [[nodiscard]] static float DIVIDE(float a, float b);
    [[nodiscard]] static double DIVIDE(double a, double b);

    /// Argument pairs "key<argSplitKey>value": only an entry with exactly one `argSplitKey`, a
    /// non-empty key and a non-empty value counts; the first entry for a key wins. Null and empty
    /// entries are skipped.
    ///
    /// \code
    ///   auto args = lframe::LTool::GetSplitDic(std::vector<std::string>{"platform=Android", "x"},
    ///   '=');
    ///   // {"platform": "Android"}
    /// \endcode
    [[nodiscard]] static std::map<std::string, std::string> GetSplitDic(
        std::span<const std::string> args, char argSplitKey);
    /// The same over a command line's argv-style list.
    [[nodiscard]] static std::map<std::string, std::string> GetSplitDic(
        std::span<const char* const> args, char argSplitKey);

    /// The colour of an HTML colour text ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour
    /// name, see engine::parseHtmlColor). A text that does not parse logs the warning
    /// "HtmlToColor Error" and gives transparent black (engine::Color::clear).
    [[nodiscard]] static engine::Color HtmlToColor(std::string_view htmlColor);

    /// Appends `item` to `array`.
    template <class T, class U>
    static void ArrayAdd(std::vector<T>& array, U&& item) {
        array.push_back(std::forward<U>(item));
    }
    /// An absent array is first made an empty one, then `item` is appended.
    template <class T, class U>
    static void ArrayAdd(std::optional<std::vector<T>>& array, U&& item) {
        if (!array) array.emplace();
        array->push_back(std::forward<U>(item));
    }

private:
    // Marks the thread's builder as taken for one join and hands it back however the join ends.
    class BuilderLease {
    public:
        BuilderLease(std::string& builder, bool& inUse) noexcept
            : builder_(builder), inUse_(inUse) {
            inUse_ = true;
        }
        ~BuilderLease() {
            inUse_ = false;
            ReleaseBuilder(builder_);
        }
        BuilderLease(const BuilderLease&) = delete;
        BuilderLease& operator=(const BuilderLease&) = delete;

    private:
        std::string& builder_;
        bool& inUse_;
    };

    static std::string& Builder();
    static bool& BuilderInUse() noexcept;
    static void ReleaseBuilder(std::string& builder) noexcept;
};

}  // namespace lframe
