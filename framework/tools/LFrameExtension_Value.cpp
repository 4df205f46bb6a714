// Text to number and bool conversions in the invariant format, and decimal digit helpers.
#include "tools/LFrameExtension_Value.h"

#include <cmath>

#include "engine/log/Log.h"

namespace lframe::LFrameExtension {
namespace {

bool isAsciiWhiteSpace(char c) noexcept {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The other Unicode white space characters, in UTF-8: next line, no-break space, ogham space, the
// typographic spaces U+2000..U+200A, line and paragraph separators, narrow no-break space, medium
// mathematical space and the ideographic space that Chinese and Japanese input methods type.
constexpr std::string_view kUnicodeWhiteSpace[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

std::size_t leadingWhiteSpace(std::string_view text) noexcept {
    if (isAsciiWhiteSpace(text.front())) return 1;
    for (const auto space : kUnicodeWhiteSpace) {
        if (text.starts_with(space)) return space.size();
    }
    return 0;
}

std::size_t trailingWhiteSpace(std::string_view text) noexcept {
    if (isAsciiWhiteSpace(text.back())) return 1;
    for (const auto space : kUnicodeWhiteSpace) {
        if (text.ends_with(space)) return space.size();
    }
    return 0;
}

std::string_view trimWhiteSpace(std::string_view text) noexcept {
    while (!text.empty()) {
        const auto n = leadingWhiteSpace(text);
        if (n == 0) break;
        text.remove_prefix(n);
    }
    while (!text.empty()) {
        const auto n = trailingWhiteSpace(text);
        if (n == 0) break;
        text.remove_suffix(n);
    }
    return text;
}

// A whole text as one decimal integer of type T: an optional sign and at least one digit.
// std::from_chars takes '-' only, so a leading '+' is handled here; "-0" is a valid unsigned 0.
template <class T>
std::optional<T> parseInteger(std::string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!negative) {
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(magnitude);
    }
    if constexpr (std::is_unsigned_v<T>) {
        if (magnitude != 0) return std::nullopt;
        return T{0};
    } else {
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;  // |min|
        if (magnitude > limit) return std::nullopt;
        if (magnitude == limit) return std::numeric_limits<T>::min();
        return static_cast<T>(-static_cast<T>(magnitude));
    }
}

std::optional<float> parseFloat(std::string_view text) noexcept {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;  // "+-1"
    }
    if (digits.empty()) return std::nullopt;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    float value = 0.0f;
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc{} && end == last) return value;
    if (error != std::errc::result_out_of_range) return std::nullopt;
    // Out of float range: too large is an error, too small rounds to 0 (or a subnormal) as any
    // reader of decimal text does.
    double wide = 0.0;
    auto [wideEnd, wideError] = std::from_chars(first, last, wide, std::chars_format::general);
    if (wideEnd != last) return std::nullopt;
    if (wideError == std::errc::result_out_of_range) {
        // from_chars does not say which way it overflowed; an exponent with '-' means too small.
        const auto e = digits.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') {
            return digits.front() == '-' ? -0.0f : 0.0f;
        }
        return std::nullopt;
    }
    if (wideError != std::errc{} ||
        std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(wide);
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int ToInt(std::string_view text) {
    if (const auto value = parseInteger<int>(trimWhiteSpace(text))) return *value;
    engine::Log::warning("ToInt error =[{0}]", text);
    return 0;
}

std::uint32_t ToUint(std::string_view text) {
    if (const auto value = parseInteger<std::uint32_t>(text)) return *value;
    engine::Log::error("ToUint error {0}", text);
    return 0;
}

std::int64_t ToLong(std::string_view text) {
    if (const auto value = parseInteger<std::int64_t>(text)) return *value;
    engine::Log::error("ToLong error {0}", text);
    return 0;
}

float ToFloat(std::string_view text) {
    if (const auto value = parseFloat(text)) return *value;
    engine::Log::error("ToFloat error {0}", text);
    return 0.0f;
}

bool ToBool(std::string_view text) {
    const auto word = trimWhiteSpace(text);
    if (equalsIgnoreAsciiCase(word, "true")) return true;
    if (!equalsIgnoreAsciiCase(word, "false")) engine::Log::error("ToBool error {0}", text);
    return false;
}

bool EqualZero(float value) noexcept {
    return std::fabs(value) <= std::numeric_limits<float>::denorm_min();
}

int GetLength(int value) noexcept {
    if (value < 0) return 1;
    int digits = 0;
    for (; value > 0; value /= 10) ++digits;
    return digits;
}

int GetSubValue(int val, int index) noexcept {
    if (index <= 0 || index > GetLength(val)) return -1;
    // The magnitude in 64 bits, so that the smallest int has one too.
    std::int64_t rest = val < 0 ? -static_cast<std::int64_t>(val) : val;
    for (int i = 1; i < index; ++i) rest /= 10;
    return static_cast<int>(rest % 10);
}

}  // namespace lframe::LFrameExtension
