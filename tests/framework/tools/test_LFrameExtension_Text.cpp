// LFrameExtension text helpers: case-insensitive edits, in-place case changes, composite
// formatting and its failure path, UTF-16 based lengths, named regex groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tools/LFrameExtension_Text.h"

namespace lframe::test {
namespace {

namespace ext = lframe::LFrameExtension;
using engine::LogType;

// Runs the text helpers on fixed inputs and compares results byte for byte, with the non-ASCII
// text written as hex escapes in UTF-8. The tests share no state; one that checks log output opens
// its LogCapture before the first call, so silence and exact messages can both be asserted.
// Helpers that edit in place are checked twice, by the address of the returned reference and by
// the text it refers to. The regex test goes through RegexMatch first and then asks the group
// helper about the result, whether or not the match succeeded.
TEST(LFrameExtensionTextTest, PrefixAndSuffixTestsIgnoreCase) {
    struct Case {
        std::string text, piece;
        bool starts, ends;
    };
    // An empty piece matches every text here, the empty one too, while a piece longer than the
    // text matches neither end. Folding reaches past ASCII: the bytes C3 84 and C3 A4 differ but
    // count as one letter.
    const Case cases[] = {
        {"Assets/Art/a.PNG", "assets/", true, false},
        {"Assets/Art/a.PNG", ".png", false, true},
        {"abc", "", true, true},
        {"", "", true, true},
        {"ab", "abc", false, false},
        {"\xC3\x84pfel", "\xC3\xA4P", true, false},                     // Äpfel / äP
        {"\xD0\x96\xD0\xB0\xD1\x80", "\xD0\xB0\xD0\xA0", false, true},  // Жар ends with аР
        {"abc", "B", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ext::StartsWith_S(c.text, c.piece), c.starts) << c.text << " / " << c.piece;
        EXPECT_EQ(ext::EndsWith_S(c.text, c.piece), c.ends) << c.text << " / " << c.piece;
    }
    EXPECT_TRUE(ext::EndsWith_S("abc", 'c'));
    // The single-character form compares exactly, unlike the string form, which lets ".png" match
    // ".PNG".
    EXPECT_FALSE(ext::EndsWith_S("abc", 'C'));
    EXPECT_FALSE(ext::EndsWith_S("", 'c'));
    EXPECT_TRUE(ext::IsDirPath("a/b/"));
    // A forward slash at the end makes a directory path; a backslash does not.
    EXPECT_FALSE(ext::IsDirPath("a\\"));
    EXPECT_FALSE(ext::IsDirPath(""));
}

TEST(LFrameExtensionTextTest, RemovePiecesAndBlanks) {
    EXPECT_EQ(ext::RemoveStart("Assets/x", "assets/"), "x");
    EXPECT_EQ(ext::RemoveStart("Asset", "assets/"), "Asset");
    EXPECT_EQ(ext::RemoveStart("xAssets/", "assets/"), "xAssets/");
    // One leading piece goes and no more: both ends of the word match é, yet the last one stays.
    EXPECT_EQ(ext::RemoveStart("\xC3\x89t\xC3\xA9", "\xC3\xA9"), "t\xC3\xA9");  // Été without é
    EXPECT_EQ(ext::RemoveEnd("Login.PNG", ".png"), "Login");
    EXPECT_EQ(ext::RemoveEnd("Login.png", ".jpg"), "Login.png");
    EXPECT_EQ(ext::Remove("a-b-c", "-"), "abc");
    // Remove respects case, unlike RemoveStart and RemoveEnd, so the capital X survives.
    EXPECT_EQ(ext::Remove("aXbxc", "x"), "aXbc");
    // Matches are taken one after another without overlap: "aaaa" is two pieces of "aa", so
    // nothing is left.
    EXPECT_EQ(ext::Remove("aaaa", "aa"), "");
    EXPECT_EQ(ext::Remove("abc", ""), "abc");
    // Plain spaces go from the whole text, inside as well as at the ends, while the tab and
    // newline stay.
    EXPECT_EQ(ext::TrimSpace(" a b\tc\n "), "ab\tc\n");
}

TEST(LFrameExtensionTextTest, CaseChangesInPlace) {
    std::string text =
        "myName \xC3\xA9t\xC3\xA9 \xCE\xB1\xCF\x82 \xD0\xB6 \xEF\xBD\x81 \xE4\xB8\xAD 7";  // été ας
                                                                                           // ж ａ
                                                                                           // 中
    std::string& same = ext::ToUpper_S(text);
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text,
              "MYNAME \xC3\x89T\xC3\x89 \xCE\x91\xCE\xA3 \xD0\x96 \xEF\xBC\xA1 \xE4\xB8\xAD 7");
    // The way back is not a round trip: final sigma (CF 82) became Σ, and Σ lowers to the ordinary
    // sigma (CF 83) even at the end of a word.
    EXPECT_EQ(&ext::ToLower_S(text), &text);
    EXPECT_EQ(text,
              "myname \xC3\xA9t\xC3\xA9 \xCE\xB1\xCF\x83 \xD0\xB6 \xEF\xBD\x81 \xE4\xB8\xAD 7");

    // C3 opens a two-byte sequence, but z cannot continue it. The z must still be changed as a
    // letter of its own instead of being swallowed with the stray byte.
    std::string invalid = "a\xFF\xC3z";
    EXPECT_EQ(ext::ToUpper_S(invalid), "A\xFF\xC3Z");  // stray bytes stay

    EXPECT_EQ(ext::ToLowerFirst("ABC"), "aBC");
    EXPECT_EQ(ext::ToLowerFirst(""), "");
    EXPECT_EQ(ext::ToLowerFirst("1AB"), "1AB");
    EXPECT_EQ(ext::ToLowerFirst("\xC3\x84x"), "\xC3\xA4x");
    // The _S form lowers the first upper-case letter wherever it stands, not just at index 0:
    // "myName" loses its N and "12Ab" its A, while ToLowerFirst leaves "1AB" alone.
    const std::pair<std::string, std::string> firsts[] = {
        {"ABC", "aBC"}, {"myName", "myname"}, {"my name", "my name"}, {"", ""}, {"12Ab", "12ab"}};
    for (const auto& [in, want] : firsts) {
        std::string s = in;
        EXPECT_EQ(&ext::ToLowerFirst_S(s), &s);
        EXPECT_EQ(s, want) << in;
    }
    std::string builder = "text";
    ext::Clear(builder);
    EXPECT_TRUE(builder.empty());
}

TEST(LFrameExtensionTextTest, FormatExFillsCompositePlaceholders) {
    engine::LogCapture log;
    EXPECT_EQ(ext::Format_Ex("{0} and {{0}}"), "{0} and {{0}}");  // no arguments: as it is
    // Once there are arguments, doubled braces collapse to single ones; the call above without
    // arguments keeps them doubled.
    EXPECT_EQ(ext::Format_Ex("{0} of {1} {{done}}", 3, 10), "3 of 10 {done}");
    EXPECT_EQ(ext::Format_Ex("{1}{0}{1}", "a", 'b'), "bab");
    // A positive width pads on the left and a negative one on the right. A width below the text's
    // length cuts nothing, so "long" in width 2 stays whole, and blanks around the width are
    // accepted.
    EXPECT_EQ(ext::Format_Ex("[{0,4}][{0,-4}][{1, 2 }]", 7, "long"), "[   7][7   ][long]");
    EXPECT_EQ(ext::Format_Ex("[{0,3}]", "\xE4\xB8\xAD"),
              "[  \xE4\xB8\xAD]");  // widths count characters
    EXPECT_EQ(ext::Format_Ex("{0}|{1}|{2}", true, 2.5f, std::string("s")), "True|2.5|s");
    // A null argument fills its placeholder with empty text and is not an error.
    EXPECT_EQ(ext::Format_Ex("{0}{1}", nullptr, "x"), "x");
    EXPECT_EQ(ext::Format_Ex("}}{{", 1), "}{");
    const std::vector<std::string> pieces{"Bo", "7"};
    EXPECT_EQ(ext::Format_Ex("Hello {0}, {1}", pieces), "Hello Bo, 7");
    // An empty list behaves like a call without arguments: the format comes back as it is and
    // nothing is logged.
    EXPECT_EQ(ext::Format_Ex("Hello {0}", std::vector<std::string>{}), "Hello {0}");
    EXPECT_TRUE(log.messages().empty());
    // One missing argument spoils the whole result: {0} is not filled in either, and the log gets
    // the format first, then the arguments.
    EXPECT_EQ(ext::Format_Ex("Hello {0} {1}", std::vector<std::string>{"Bo"}), "Hello {0} {1}");
    EXPECT_EQ(log.texts(LogType::Error),
              (std::vector<std::string>{"Format_Ex Error Hello {0} {1}", "Bo"}));
}

TEST(LFrameExtensionTextTest, FormatExThatDoesNotFitLogsTwoErrorsAndReturnsTheFormat) {
    // With two arguments the valid indexes are 0 and 1. The rest are lone or unclosed braces, a
    // blank or minus sign before the index, a width that is missing or no number, and a format
    // part after a colon, which is not supported.
    const std::string bad[] = {"{2}", "{",    "}",    "a}b",  "{x}",   "{0:F2}",
                               "{0",  "{ 0}", "{-1}", "{0,}", "{0,x}", "{1000000}"};
    for (const auto& format : bad) {
        // A fresh capture per format ties the two expected messages to this one call.
        engine::LogCapture log;
        EXPECT_EQ(ext::Format_Ex(format, 1, "two"), format);
        EXPECT_EQ(log.texts(LogType::Error),
                  (std::vector<std::string>{"Format_Ex Error " + format, "1, two"}))
            << format;
        EXPECT_EQ(log.messages().size(), 2u);
    }
}

TEST(LFrameExtensionTextTest, LengthsCountUtf16Units) {
    struct Case {
        std::string text;
        int chinese, length;
    };
    // The rows fit two steps: the Chinese count is half the difference between UTF-8 bytes and
    // UTF-16 units, rounded down, and the length is bytes minus that count. For a中, 4 bytes and 2
    // units give 1, then 4 - 1 = 3. For a single é, (2 - 1) / 2 rounds to 0, so its length stays
    // 2.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 3},
        {"\xE4\xB8\xAD\xE6\x96\x87", 2, 4},   // 中文
        {"a\xE4\xB8\xAD", 1, 3},              // a中
        {"\xF0\x9F\x98\x80", 1, 3},           // one emoji: 4 bytes, 2 units
        {"\xC3\xA9", 0, 2},                   // é: 2 bytes, 1 unit
        {"\xC3\xA9\xC3\xA9", 1, 3},           // éé
        {"\xE3\x80\x80x\xE3\x81\x82", 2, 5},  // ideographic space, x, あ
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ext::GetChineseCharCount(c.text), c.chinese) << c.text;
        EXPECT_EQ(ext::GetLength(c.text), c.length) << c.text;
    }
}

TEST(LFrameExtensionTextTest, GroupsValueReadsNamedGroupsOfAMatch) {
    // The match may start anywhere, so "bundles/" is skipped. The underscore is itself a \w
    // character, so the greedy name group first takes "ui_12" and then gives back until _ and the
    // digits fit.
    const auto m = lframe::RegexMatch::Match(R"((?<name>\w+)_(?<ver>\d+)\.b)", "bundles/ui_12.b");
    ASSERT_TRUE(m.Success());
    EXPECT_EQ(m.Value(), "ui_12.b");
    EXPECT_EQ(ext::GetGroupsValue(m, "name"), "ui");
    EXPECT_EQ(ext::GetGroupsValue(m, "ver"), "12");
    // A name the pattern doesn't define gives empty text, not an exception.
    EXPECT_EQ(ext::GetGroupsValue(m, "missing"), "");

    const auto either = lframe::RegexMatch::Match("(?<a>x)|(?<b>y)", "y");
    ASSERT_TRUE(either.Success());
    EXPECT_EQ(ext::GetGroupsValue(either, "b"), "y");
    EXPECT_EQ(ext::GetGroupsValue(either, "a"), "");  // took no part
    // Group keeps the difference that GetGroupsValue drops: no value means the group took no part
    // in the match.
    EXPECT_FALSE(either.Group("a").has_value());

    // \w has to match whole non-ASCII letters; matching single bytes would miss these or cut them.
    const auto utf8 = lframe::RegexMatch::Match(R"((?<w>\w+)$)", "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(ext::GetGroupsValue(utf8, "w"), "\xE4\xB8\xAD\xE6\x96\x87");

    const auto none = lframe::RegexMatch::Match("(?<d>\\d+)", "no digits");
    EXPECT_FALSE(none.Success());
    // Groups may be asked for after a failed match too, so callers need not test Success first.
    EXPECT_EQ(ext::GetGroupsValue(none, "d"), "");

    // A malformed pattern is reported by exception as soon as Match is called, unlike a pattern
    // that merely finds nothing.
    EXPECT_THROW((void)lframe::RegexMatch::Match("(?<open", "x"), lframe::LRegexPatternException);
}

}  // namespace
}  // namespace lframe::test
