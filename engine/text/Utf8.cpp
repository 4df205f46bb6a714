/*
 * Converts between UTF-8 bytes and code points, turning bad input into U+FFFD rather than
 * reporting an error. Decoding is a single forward pass in which each step consumes at least one
 * byte and emits exactly one code point, so it ends on any input. Encoding handles code points one
 * by one through appendUtf8(), which also replaces the values UTF-8 cannot carry.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string decodeUtf8(std::string_view text, std::vector<std::uint32_t>* offsets) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound and the string
    // does not grow again.
    out.reserve(text.size());
    if (offsets) {
        offsets->clear();
        offsets->reserve(text.size());
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned lead = bytes[i];
        // Stored before the bytes are examined, so a replacement character also gets the offset of
        // its first byte and `offsets` stays parallel to the result.
        if (offsets) offsets->push_back(static_cast<std::uint32_t>(i));
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF
        // at the first byte that shows them, so the bytes read so far form one ill-formed unit.
        int needed = 0;
        unsigned lower = 0x80;
        unsigned upper = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            value = lead & 0x0F;
            // E0 80 fails here at its second byte: E0 becomes one U+FFFD, and 80 is then read as a
            // lead and becomes another.
            if (lead == 0xE0) lower = 0xA0;
            if (lead == 0xED) upper = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            value = lead & 0x07;
            if (lead == 0xF0) lower = 0x90;
            if (lead == 0xF4) upper = 0x8F;
        } else {
            // Reached by 80..C1 and F5..FF, which cannot begin a sequence.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < needed; ++k, ++next) {
            if (next >= size || bytes[next] < lower || bytes[next] > upper) {
                complete = false;
                break;
            }
            value = (value << 6) | (bytes[next] & 0x3F);
            // The narrowed range holds for the second byte only; later ones take the full 80..BF.
            lower = 0x80;
            upper = 0xBF;
        }
        out.push_back(complete ? value : kReplacementCharacter);
        // After a failure `next` is at the byte that did not fit, which is decoded afresh: E2 82
        // 41 gives U+FFFD and then 'A'.
        i = next;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+FFFD itself takes this branch and becomes EF BF BD.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

}  // namespace engine
