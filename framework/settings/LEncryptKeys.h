// The table scrambling key and marker. Every tool and build that writes or reads scrambled tables
// must use the same two texts; a build sets its own with -DLFRAME_TABLE_KEY="..." and
// -DLFRAME_TABLE_MARKER="..." (32 hexadecimal characters each, different from each other).
#pragma once

#include <string_view>

#ifndef LFRAME_TABLE_KEY
#define LFRAME_TABLE_KEY "D055AB97C6C8ED09758A5B3DD7A6E61F"
#endif

#ifndef LFRAME_TABLE_MARKER
#define LFRAME_TABLE_MARKER "C8484E6C25CF04AF228FBEBBD545E2F4"
#endif

namespace lframe::encrypt_keys {

constexpr std::string_view kTableKey = LFRAME_TABLE_KEY;
constexpr std::string_view kTableMarker = LFRAME_TABLE_MARKER;

constexpr bool IsHexText32(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

static_assert(IsHexText32(kTableKey), "LFRAME_TABLE_KEY must be 32 hexadecimal characters");
static_assert(IsHexText32(kTableMarker), "LFRAME_TABLE_MARKER must be 32 hexadecimal characters");
static_assert(kTableKey != kTableMarker, "LFRAME_TABLE_KEY and LFRAME_TABLE_MARKER must differ");

}  // namespace lframe::encrypt_keys
