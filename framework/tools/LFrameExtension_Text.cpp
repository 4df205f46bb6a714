// Text helpers over UTF-8: simple case mappings, composite formatting, display lengths, and
// regular-expression matches over PCRE2.
#include "tools/LFrameExtension_Text.h"

// Must stand before pcre2.h: it makes the unsuffixed names such as pcre2_compile and PCRE2_SPTR
// mean the 8-bit library, whose code units are the UTF-8 bytes passed below.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>
#include <cstdint>
#include <memory>

#include "engine/log/Log.h"

namespace lframe {
namespace {

// One decoded character: a Unicode scalar value, or an invalid byte kept as `kInvalid | byte`.
constexpr char32_t kInvalid = 0x80000000u;

// `length` is at least 1 even for an invalid byte, so a loop that advances by it ends.
struct Decoded {
    char32_t cp;
    std::size_t length;
};

// Needs i < s.size(). A malformed sequence yields only its first byte, flagged, so the caller
// resumes at the very next byte and loses nothing. For example E4 B8 AD gives 4, then 0x138, then
// 0x4E2D, with length 3.
Decoded decodeAt(std::string_view s, std::size_t i) noexcept {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes; the check after the loop uses it to refuse
    // overlong forms. C0 80 decodes to 0, below 0x80, so C0 and then 80 each come back as an
    // invalid byte.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return {kInvalid | b0, 1};
    }
    // A sequence cut off by the end of the text; this has to be tested before the loop reads s[i +
    // k].
    if (i + length > s.size()) return {kInvalid | b0, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {kInvalid | b0, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid | b0, 1};
    return {cp, length};
}

// Writes `cp` over the `length` bytes at `i`; every mapping below keeps the encoded length.
void encodeAt(std::string& s, std::size_t i, std::size_t length, char32_t cp) noexcept {
    // There is no branch for 4 bytes because the mappings change nothing above U+FF5A; a new
    // mapping beyond U+FFFF would need one here.
    if (length == 1) {
        s[i] = static_cast<char>(cp);
    } else if (length == 2) {
        s[i] = static_cast<char>(0xC0 | (cp >> 6));
        s[i + 1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (length == 3) {
        s[i] = static_cast<char>(0xE0 | (cp >> 12));
        s[i + 1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s[i + 2] = static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t encodedLength(char32_t cp) noexcept {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Latin Extended-A pairs an upper-case letter with the next code point, starting even or odd.
bool extendedAUpper(char32_t cp) noexcept {
    // In these ranges the upper-case letter is even, as in 0x0100 with 0x0101; in the ranges below
    // it is odd, as in 0x0139 with 0x013A. The code points left out (0x0130, 0x0131, 0x0138,
    // 0x0149, 0x0178, 0x017F) have no neighbour as their case partner.
    if ((cp >= 0x0100 && cp <= 0x012F) || (cp >= 0x0132 && cp <= 0x0137) ||
        (cp >= 0x014A && cp <= 0x0177)) {
        return cp % 2 == 0;
    }
    if ((cp >= 0x0139 && cp <= 0x0148) || (cp >= 0x0179 && cp <= 0x017E)) return cp % 2 == 1;
    return false;
}
// A letter is lower-case when its predecessor is an upper-case one, so the ranges are kept in one
// place. 0x0138 is refused because 0x0137 is odd in an even-based range.
bool extendedALower(char32_t cp) noexcept {
    return cp >= 0x0101 && cp <= 0x017E && extendedAUpper(cp - 1);
}

// The mappings stay within one encoded length, which mapCase and the suffix match rely on. Code
// points without a rule come back unchanged.
char32_t toLowerChar(char32_t cp) noexcept {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    // Flagged invalid bytes leave here, so a stray byte is never taken for a letter.
    if (cp < 0x80 || (cp & kInvalid)) return cp;
    // 0x00D7 is the multiplication sign, which sits among the letters; toUpperChar leaves out the
    // division sign 0x00F7 for the same reason.
    if (cp >= 0x00C0 && cp <= 0x00DE && cp != 0x00D7) return cp + 0x20;
    if (cp == 0x0178) return 0x00FF;
    if (extendedAUpper(cp)) return cp + 1;
    if (cp >= 0x0391 && cp <= 0x03A9 && cp != 0x03A2) return cp + 0x20;
    // The accented Greek capitals lie outside the regular block, so their distances differ: 0x0388
    // + 0x25 is 0x03AD and 0x038E + 0x3F is 0x03CD.
    if (cp == 0x0386) return 0x03AC;
    if (cp >= 0x0388 && cp <= 0x038A) return cp + 0x25;
    if (cp == 0x038C) return 0x03CC;
    if (cp == 0x038E || cp == 0x038F) return cp + 0x3F;
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
    if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 0x20;
    return cp;
}

// Reverses toLowerChar, except that both small sigmas go to 0x03A3. Lower-casing that gives
// 0x03C3, so a final sigma does not survive a round trip through upper case.
char32_t toUpperChar(char32_t cp) noexcept {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp < 0x80 || (cp & kInvalid)) return cp;
    if (cp >= 0x00E0 && cp <= 0x00FE && cp != 0x00F7) return cp - 0x20;
    if (cp == 0x00FF) return 0x0178;
    if (extendedALower(cp)) return cp - 1;
    if (cp >= 0x03B1 && cp <= 0x03C9 && cp != 0x03C2) return cp - 0x20;
    if (cp == 0x03C2) return 0x03A3;  // final sigma
    if (cp == 0x03AC) return 0x0386;
    if (cp >= 0x03AD && cp <= 0x03AF) return cp - 0x25;
    if (cp == 0x03CC) return 0x038C;
    if (cp == 0x03CD || cp == 0x03CE) return cp - 0x3F;
    if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;
    if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;
    if (cp >= 0xFF41 && cp <= 0xFF5A) return cp - 0x20;
    return cp;
}

// Length in bytes of the part of `text` that equals `piece` ignoring case, matched from the
// front; npos when `text` does not begin so.
std::size_t matchPrefixIgnoringCase(std::string_view text, std::string_view piece) noexcept {
    std::size_t i = 0, j = 0;
    // An empty piece skips the loop and matches with length 0, which callers must tell apart from
    // npos.
    while (j < piece.size()) {
        if (i >= text.size()) return std::string_view::npos;
        const auto a = decodeAt(text, i);
        const auto b = decodeAt(piece, j);
        // Folding to upper case rather than lower makes the final and the ordinary small sigma
        // equal. Invalid bytes match only the same byte.
        if (a.cp != b.cp && toUpperChar(a.cp) != toUpperChar(b.cp)) return std::string_view::npos;
        i += a.length;
        j += b.length;
    }
    return i;
}

// Start of the suffix of `text` that equals `piece` ignoring case; npos when there is none.
// Case pairs keep their encoded length, so the candidate starts where the byte lengths say.
std::size_t matchSuffixIgnoringCase(std::string_view text, std::string_view piece) noexcept {
    if (piece.size() > text.size()) return std::string_view::npos;
    const std::size_t start = text.size() - piece.size();
    // start < text.size() also means that `piece` is not empty, which piece.front() needs.
    if (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(piece.front()) & 0xC0) != 0x80) {
        return std::string_view::npos;  // would cut a character in two
    }
    // The match has to consume exactly the bytes from `start` to the end. For "Hero.PNG" and
    // ".png", start is 8 - 4 = 4 and the match returns 4, so the result is 4.
    return matchPrefixIgnoringCase(text.substr(start), piece) == piece.size()
               ? start
               : std::string_view::npos;
}

// Rewrites characters in place and never changes the size of `text`: a mapping of another encoded
// length is skipped. `firstOnly` stops after the first character that really changes, not after
// the first character.
template <class Map>
std::string& mapCase(std::string& text, Map map, bool firstOnly) {
    for (std::size_t i = 0; i < text.size();) {
        const auto d = decodeAt(text, i);
        const char32_t mapped = map(d.cp);
        if (mapped != d.cp && encodedLength(mapped) == d.length) {
            encodeAt(text, i, d.length, mapped);
            if (firstOnly) break;
        }
        i += d.length;
    }
    return text;
}

int utf16Units(std::string_view text) noexcept {
    int units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto d = decodeAt(text, i);
        // The flag is tested first because a flagged byte is numerically above 0x10000 and would
        // otherwise count as 2 units; it counts as 1.
        units += (!(d.cp & kInvalid) && d.cp >= 0x10000) ? 2 : 1;
        i += d.length;
    }
    return units;
}

// .NET-style composite format items: {index[,alignment]}; indexes and widths stay below 10^6.
constexpr std::size_t kFormatLimit = 1000000;

// Leaves `i` on the first character after the digits, so "12,5" gives 12 and stops at the comma.
// Fails when there is no digit.
bool readNumber(std::string_view f, std::size_t& i, std::size_t& value) noexcept {
    const std::size_t start = i;
    value = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(f[i] - '0');
        // Checked after each digit, so `value` never passes 9,999,999 and cannot overflow, however
        // many digits the format holds.
        if (value >= kFormatLimit) return false;
        ++i;
    }
    return i > start;
}

void skipBlanks(std::string_view f, std::size_t& i) noexcept {
    while (i < f.size() && f[i] == ' ') ++i;
}

struct PcreCodeDeleter {
    void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};
struct PcreMatchDataDeleter {
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

// A negative result means PCRE2 does not know the code or the text does not fit the buffer; the
// bare number is reported then.
std::string pcreErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

}  // namespace

// Compiles the pattern anew on each call, runs it once from the start of the subject and copies
// out the group texts before the PCRE2 objects are freed.
RegexMatch RegexMatch::Match(std::string_view pattern, std::string_view subject) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // PCRE2_MATCH_INVALID_UTF lets a subject with broken UTF-8 be searched instead of ending in an
    // error; the pattern itself must still be valid UTF-8.
    std::unique_ptr<pcre2_code, PcreCodeDeleter> code(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &errorCode, &errorOffset, nullptr));
    if (!code) {
        throw LRegexPatternException("regular expression \"" + std::string(pattern) + "\" at " +
                                     std::to_string(errorOffset) + ": " + pcreErrorText(errorCode));
    }
    // Sized from the compiled pattern, so there is an offset pair for each group and pcre2_match
    // cannot return 0 for lack of room.
    std::unique_ptr<pcre2_match_data, PcreMatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!data) throw std::bad_alloc();

    RegexMatch match;
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                               subject.size(), 0, 0, data.get(), nullptr);
    // An ordinary miss is silent. Other failures, such as reaching a match limit, are logged, yet
    // the caller sees the same unsuccessful match.
    if (rc < 0) {
        if (rc != PCRE2_ERROR_NOMATCH)
            engine::Log::error("regular expression match failed: {0}", pcreErrorText(rc));
        return match;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const std::uint32_t pairs = pcre2_get_ovector_count(data.get());
    // Offsets 2g and 2g + 1 hold the start and end of group g. In "ui_12.b" a group with offsets 3
    // and 5 gives "12". An unset group becomes nullopt, which differs from a group that matched
    // the empty text.
    auto groupText = [&](std::uint32_t group) -> std::optional<std::string> {
        if (group >= pairs || ovector[2 * group] == PCRE2_UNSET) return std::nullopt;
        return std::string(
            subject.substr(ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]));
    };
    match.success_ = true;
    match.value_ = groupText(0).value_or(std::string());

    std::uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    // The table belongs to `code`, so each name is copied into namedGroups_ while `code` is still
    // alive.
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMETABLE, &table);
    for (std::uint32_t n = 0; n < nameCount; ++n) {
        // Each entry: the group number in two bytes, then the name, zero-terminated.
        const PCRE2_SPTR entry = table + static_cast<std::size_t>(n) * entrySize;
        // The number is stored high byte first: bytes 0 and 2 mean group 2.
        const std::uint32_t group = (static_cast<std::uint32_t>(entry[0]) << 8) | entry[1];
        match.namedGroups_.emplace_back(reinterpret_cast<const char*>(entry + 2), groupText(group));
    }
    return match;
}

std::optional<std::string> RegexMatch::Group(std::string_view name) const {
    for (const auto& [groupName, text] : namedGroups_) {
        if (groupName == name) return text;
    }
    return std::nullopt;
}

namespace LFrameExtension {

bool StartsWith_S(std::string_view text, std::string_view prefix) {
    return matchPrefixIgnoringCase(text, prefix) != std::string_view::npos;
}

bool EndsWith_S(std::string_view text, std::string_view suffix) {
    return matchSuffixIgnoringCase(text, suffix) != std::string_view::npos;
}

// Compares a single byte exactly, so unlike the overload above it respects case and suits only
// ASCII characters.
bool EndsWith_S(std::string_view text, char last) noexcept {
    return !text.empty() && text.back() == last;
}

bool IsDirPath(std::string_view text) noexcept {
    return EndsWith_S(text, '/');
}

std::string RemoveStart(std::string_view text, std::string_view prefix) {
    // The cut length is measured in `text`, not taken from prefix.size(). Only one occurrence
    // goes: "aab" without "a" is "ab".
    const auto length = matchPrefixIgnoringCase(text, prefix);
    return std::string(length == std::string_view::npos ? text : text.substr(length));
}

std::string RemoveEnd(std::string_view text, std::string_view suffix) {
    const auto start = matchSuffixIgnoringCase(text, suffix);
    return std::string(start == std::string_view::npos ? text : text.substr(0, start));
}

std::string Remove(std::string_view text, std::string_view piece) {
    // An empty piece would be found at `from` each time and the loop would never advance.
    if (piece.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    for (std::size_t from = 0;;) {
        const auto found = text.find(piece, from);
        if (found == std::string_view::npos) {
            result.append(text.substr(from));
            return result;
        }
        result.append(text.substr(from, found - from));
        // The search goes on in the original text, so an occurrence formed by joining the remains
        // stays: "aabb" without "ab" gives "ab".
        from = found + piece.size();
    }
}

std::string TrimSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // Comparing bytes is enough, since no byte of a multi-byte UTF-8 character equals ' '.
        // Inner spaces go as well: "a b " becomes "ab".
        if (c != ' ') result += c;
    }
    return result;
}

std::string& ToUpper_S(std::string& text) {
    return mapCase(text, toUpperChar, false);
}
std::string& ToLower_S(std::string& text) {
    return mapCase(text, toLowerChar, false);
}
std::string& ToLowerFirst_S(std::string& text) {
    return mapCase(text, toLowerChar, true);
}

// Looks at the first character alone, so "MyName" becomes "myName" and "myName" stays, whereas
// ToLowerFirst_S would go on to the N.
std::string ToLowerFirst(std::string_view text) {
    std::string result(text);
    // decodeAt reads the byte at index 0, so an empty text must leave first.
    if (result.empty()) return result;
    const auto d = decodeAt(result, 0);
    const char32_t lower = toLowerChar(d.cp);
    if (lower != d.cp && encodedLength(lower) == d.length) encodeAt(result, 0, d.length, lower);
    return result;
}

int GetChineseCharCount(std::string_view text) noexcept {
    // Bytes minus units is 0 for an ASCII character or an invalid byte, 1 for a 2-byte character
    // and 2 for a longer one. "a中" has 4 bytes and 2 units, so the result is 1 and GetLength gives
    // 3. An odd remainder is dropped.
    return (static_cast<int>(text.size()) - utf16Units(text)) / 2;
}

int GetLength(std::string_view text) noexcept {
    return static_cast<int>(text.size()) - GetChineseCharCount(text);
}

std::string GetGroupsValue(const RegexMatch& match, std::string_view groupName) {
    if (!match.Success()) return {};
    return match.Group(groupName).value_or(std::string());
}

namespace detail {

// Scans the format once, copying literal bytes and expanding items. Any misfit returns nullopt and
// drops the output built so far, so callers never get a half-formatted text.
std::optional<std::string> FormatComposite(std::string_view f, std::span<const std::string> args) {
    std::string out;
    out.reserve(f.size() + 16 * args.size());
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // The doubled brace is tested before an item is parsed, so "{{0}}" yields the literal
        // "{0}".
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        std::size_t index = 0;
        // The index must follow the brace directly; blanks are accepted only after it and around
        // the alignment.
        if (!readNumber(f, i, index) || index >= args.size()) return std::nullopt;
        skipBlanks(f, i);
        bool leftAlign = false;
        std::size_t width = 0;
        if (i < f.size() && f[i] == ',') {
            ++i;
            skipBlanks(f, i);
            if (i < f.size() && f[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (!readNumber(f, i, width)) return std::nullopt;
            skipBlanks(f, i);
        }
        // Whatever else follows the index or width ends here, including a format part as in
        // "{0:F2}" and an item that is never closed.
        if (i >= f.size() || f[i] != '}') return std::nullopt;
        ++i;
        const std::string& text = args[index];
        const auto units = static_cast<std::size_t>(utf16Units(text));
        // The comparison keeps the unsigned subtraction from wrapping; a text wider than the field
        // is not cut. "{0,-5}" with "ab" gives "ab" and 3 spaces.
        const std::size_t pad = width > units ? width - units : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

void LogFormatError(std::string_view format, std::span<const std::string> args) {
    // The format is passed as an argument, not as the message, so its own braces are not read as
    // items.
    engine::Log::error("Format_Ex Error {0}", format);
    std::string list;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) list += ", ";
        list += args[i];
    }
    engine::Log::error(list);
}

}  // namespace detail
}  // namespace LFrameExtension
}  // namespace lframe
