// Decoding UTF-8 with U+FFFD for every malformed unit, and the byte offsets that map characters
// back to their source.
#include "engine/text/Utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lframe::test {
namespace {

TEST(Utf8Test, MalformedInputBecomesOneReplacementPerMaximalBadSequence) {
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    const Case cases[] = {
        {"plain", U"plain"},
        {"caf\xC3\xA9 \xE4\xBD\xA0 \xF0\x9F\x98\x80", U"café 你 😀"},
        {"\xFF", U"\uFFFD"},                      // never a lead byte
        {"a\x80z", U"a\uFFFDz"},                  // stray continuation byte
        {"a\xC3", U"a\uFFFD"},                    // truncated at the end
        {"\xE4\xBDz", U"\uFFFDz"},                // truncated before an ASCII byte: one unit
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x98", U"\uFFFD"},                        // truncated four-byte sequence
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::decodeUtf8(c.bytes), c.chars) << c.bytes;
}

TEST(Utf8Test, OffsetsPointAtEachCharactersFirstByte) {
    std::vector<std::uint32_t> offsets;
    const auto chars = engine::decodeUtf8("a\xC3\xA9\xFF\xE4\xBD\xA0", &offsets);
    EXPECT_EQ(chars, U"aé\uFFFD你");
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0, 1, 3, 4}));
}

TEST(Utf8Test, EncodingRoundTripsAndReplacesWhatIsNoCharacter) {
    const std::u32string text = U"Aé你😀";
    EXPECT_EQ(engine::decodeUtf8(engine::encodeUtf8(text)), text);
    EXPECT_EQ(engine::encodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace lframe::test
