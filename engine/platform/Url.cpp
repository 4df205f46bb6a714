/*
 * Escapes and inspects URL text byte by byte, without a full parser. Both escaping functions share
 * encode() and differ only in the predicate that picks the bytes to keep. The scheme test and the
 * credential masking both search for "://" and work on positions relative to it.
 */
#include "engine/platform/Url.h"

namespace engine {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// '%' is not listed, so existing escapes survive: "a%20b c" becomes "a%20b%20c".
bool isNeverLiteral(unsigned char c) noexcept {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}': return true;
        default: return false;
    }
}

template <class Keep>
std::string encode(std::string_view text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside kHex after
        // the shift. As unsigned, 0xC3 gives "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace

bool hasUrlScheme(std::string_view text) noexcept {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return false;
    }
    return true;
}

// '%' is escaped too, so text that is already encoded gets encoded twice: "%20" becomes "%2520".
std::string encodeUrlPath(std::string_view path) {
    return encode(path, [](unsigned char c) { return isUnreserved(c) || c == '/'; });
}

std::string toValidUrl(std::string_view url) {
    return encode(url, [](unsigned char c) { return !isNeverLiteral(c); });
}

std::string redactUrl(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(url);
    const auto authority = schemeEnd + 3;
    const auto authorityEnd = url.find_first_of("/?#", authority);
    // Only the part before the first '/', '?' or '#' is searched, so an '@' in the path is
    // ignored. The last '@' counts, which keeps a password containing one fully masked. Without a
    // terminator, substr() clamps the length to the end.
    const auto at = url.substr(authority, authorityEnd - authority).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, authority));
    out += "***";
    out += url.substr(authority + at);
    return out;
}

}  // namespace engine
