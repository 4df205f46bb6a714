/*
 * Turns marked-up UTF-8 into plain characters, their source offsets and style runs in a single
 * pass over the decoded text. A '<' that starts a valid tag changes a stack of open tags, from
 * which the current style is rebuilt; other characters are appended with that style. Stripping and
 * prefix cutting both run the same parser, so they agree with it on what counts as markup.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    int size = 0;
};

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
};

// Long enough for "<color=#RRGGBBAA>" and any colour name; a longer run up to '>' is text.
constexpr std::size_t kMaxTagLength = 32;

char32_t lower(char32_t c) noexcept {
    return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
}

// Only `a` is lowered, so `b` has to be given in lower case.
bool equalsIgnoringCase(std::u32string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != static_cast<char32_t>(b[i])) return false;
    }
    return true;
}

std::optional<int> parseSize(std::u32string_view value) {
    std::string ascii;
    for (char32_t c : value) {
        if (c < U'0' || c > U'9') return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty()) return std::nullopt;
    // Up to six digits are converted, at most 999999, which fits an int.
    if (ascii.size() > 6) return kMaxRichTextSize;  // clamped, and no overflow to read
    int size = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), size);
    // Zero is refused because a run's size of 0 means that no size was set.
    if (size < 1) return std::nullopt;
    return std::min(size, kMaxRichTextSize);
}

std::optional<Color> parseColor(std::u32string_view value) {
    std::string ascii;
    for (char32_t c : value) {
        // Narrowing to char is lossless only for ASCII, so anything else is turned away before it
        // could be cut down to a different character.
        if (c >= 0x80) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    Color color;
    if (!parseHtmlColor(ascii, color)) return std::nullopt;
    return color;
}

// `body` is what stands between '<' and '>'.
std::optional<Tag> parseTag(std::u32string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == U'/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // The split is at the first '='; a later one stays in the value. Without any, `equals` is npos
    // and substr() takes the whole body as the name.
    const auto equals = body.find(U'=');
    const std::u32string_view name = body.substr(0, equals);
    const bool hasValue = equals != std::u32string_view::npos;
    const std::u32string_view value = hasValue ? body.substr(equals + 1) : std::u32string_view{};
    if (tag.closing && hasValue) return std::nullopt;
    if (equalsIgnoringCase(name, "b") && !hasValue) {
        tag.kind = TagKind::Bold;
    } else if (equalsIgnoringCase(name, "i") && !hasValue) {
        tag.kind = TagKind::Italic;
    } else if (equalsIgnoringCase(name, "color")) {
        tag.kind = TagKind::Color;
        if (!tag.closing) {
            auto color = parseColor(value);
            if (!color) return std::nullopt;
            tag.color = *color;
        }
    } else if (equalsIgnoringCase(name, "size")) {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            auto size = parseSize(value);
            if (!size) return std::nullopt;
            tag.size = *size;
        }
    } else {
        return std::nullopt;
    }
    // Bold and italic have already refused a value; this is the reverse rule, which keeps
    // "<color>" and "<size>" as text.
    if (!tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size) && !hasValue)
        return std::nullopt;
    return tag;
}

// Replays the open tags from oldest to newest, so the innermost colour or size wins. Once it is
// closed, the next replay brings the outer one back: after "<size=20><size=30></size>" the size is
// 20 again.
RichTextRun styleOf(const std::vector<OpenTag>& open) {
    RichTextRun run;
    for (const auto& tag : open) {
        switch (tag.kind) {
            case TagKind::Bold: run.bold = true; break;
            case TagKind::Italic: run.italic = true; break;
            case TagKind::Color:
                run.hasColor = true;
                run.color = tag.color;
                break;
            case TagKind::Size: run.size = tag.size; break;
        }
    }
    return run;
}

void appendChar(RichText& out, char32_t c, std::uint32_t offset, const RichTextRun& style) {
    const std::size_t index = out.text.size();
    out.text.push_back(c);
    out.sourceOffsets.push_back(offset);
    // A new run starts only when the style differs, so "<b>a</b><b>b</b>" gives one run [0, 2).
    // Runs therefore follow each other without gaps and are not empty.
    if (out.runs.empty() || !out.runs.back().sameStyle(style)) {
        RichTextRun run = style;
        run.begin = index;
        out.runs.push_back(run);
    }
    out.runs.back().end = index + 1;
}

// Applies a tag to the open-tag stack; false when it has no effect and so stands as text.
bool apply(const Tag& tag, std::vector<OpenTag>& open) {
    if (!tag.closing) {
        open.push_back(OpenTag{tag.kind, tag.color, tag.size});
        return true;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->kind == tag.kind) {
            // A reverse iterator's base() points one element further on, hence the next(). Only
            // this entry goes and tags opened later stay: in "<b><i>x</b>y" the y is still italic.
            open.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

}  // namespace

RichText parseRichText(std::string_view source, bool enabled) {
    RichText out;
    std::vector<std::uint32_t> offsets;
    const std::u32string chars = decodeUtf8(source, &offsets);
    if (!enabled) {
        out.text = chars;
        out.sourceOffsets = std::move(offsets);
        // An empty text gets no run, as in the markup path.
        if (!out.text.empty()) out.runs.push_back(RichTextRun{0, out.text.size()});
        return out;
    }
    out.text.reserve(chars.size());
    out.sourceOffsets.reserve(chars.size());
    std::vector<OpenTag> open;
    RichTextRun style;
    const std::u32string_view view(chars);
    std::size_t i = 0;
    while (i < chars.size()) {
        if (chars[i] == U'<') {
            // Stopping at another '<' as well lets a stray one stand as text without swallowing
            // the tag after it: in "1 < 2 <b>" the first '<' is appended and "<b>" is still
            // recognised.
            const std::size_t close = view.find_first_of(U"<>", i + 1);
            if (close != std::u32string_view::npos && view[close] == U'>' &&
                close - i <= kMaxTagLength) {
                const auto tag = parseTag(view.substr(i + 1, close - i - 1));
                if (tag && apply(*tag, open)) {
                    style = styleOf(open);
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a failed tag only the '<' is taken here; the characters behind it are scanned in
        // their turn.
        appendChar(out, chars[i], offsets[i], style);
        ++i;
    }
    return out;
}

std::string stripRichText(std::string_view source) {
    return encodeUtf8(parseRichText(source, true).text);
}

std::string_view richTextPrefix(std::string_view source, std::size_t visibleCount) {
    const RichText rich = parseRichText(source, true);
    if (visibleCount >= rich.text.size()) return source;
    // The cut falls where the first hidden character starts, so tags just before it are kept:
    // "<b>Hi</b> you" with a count of 2 gives "<b>Hi</b>". The test above keeps the index in
    // range.
    return source.substr(0, rich.sourceOffsets[visibleCount]);
}

}  // namespace engine
