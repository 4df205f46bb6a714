// LFrameExtension value helpers: parsing tables with their exact messages, the invariant number
// format under a comma-decimal locale, enumeration numbers and names, digit helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "engine/log/LogCapture.h"
#include "tools/LEnum.h"
#include "tools/LFrameExtension_Text.h"
#include "tools/LFrameExtension_Value.h"
#include "tools/LTool.h"

namespace lframe::test {
namespace {

namespace ext = lframe::LFrameExtension;
using engine::LogType;

// Checks conversions between text, numbers, truth values and enumeration members, along with the
// exact message logged for refused text. Good input has to leave the captured log empty; bad input
// has to give zero or false plus one message that quotes it. One test switches the global locale
// to a comma-decimal one through GlobalLocale, whose destructor puts the former C++ locale back
// before other tests run. The enumerations declared here have a gap and an unsigned base, so that
// numbers without a name and values above 127 are covered.
enum class EAudioUsageType { Sound, Music = 3, Voice };
enum Plain : unsigned char { PlainA = 1, PlainB = 200 };

TEST(LFrameExtensionValueTest, ToIntTrimsAndWarnsWithTheUntrimmedText) {
    // Both ends of the int range are accepted, as are a leading plus and leading zeros. Trimming
    // also covers the Unicode blanks U+3000 and U+00A0, which take three and two bytes in UTF-8.
    const std::pair<std::string, int> good[] = {
        {" 42 ", 42},
        {"\t-7\n", -7},
        {"+15", 15},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"007", 7},
        {"\xE3\x80\x80"
         "12"
         "\xC2\xA0",
         12},  // ideographic and no-break spaces
    };
    // The two long numbers lie one past each end of the range. The others fail on blanks alone, a
    // blank inside, a second sign, or characters left over after the digits.
    const std::string bad[] = {"x",   "",     "   ", "2147483648", "-2147483649", "1.5", "1 2",
                               "+-1", "0x10", "12a", "-"};
    engine::LogCapture log;
    for (const auto& [text, want] : good) EXPECT_EQ(ext::ToInt(text), want) << text;
    EXPECT_TRUE(log.messages().empty());
    for (const auto& text : bad) {
        // Messages of the previous text must go first, because the check below compares the
        // complete warning list.
        log.clear();
        EXPECT_EQ(ext::ToInt(text), 0) << text;
        EXPECT_EQ(log.texts(LogType::Warning),
                  (std::vector<std::string>{"ToInt error =[" + text + "]"}))
            << text;
    }
}

TEST(LFrameExtensionValueTest, OtherParsersDoNotTrimAndLogErrors) {
    engine::LogCapture log;
    EXPECT_EQ(ext::ToUint("4294967295"), 4294967295u);
    EXPECT_EQ(ext::ToUint("+3"), 3u);
    // Minus zero is a valid unsigned value, while "-1" in the table below is refused instead of
    // wrapping round.
    EXPECT_EQ(ext::ToUint("-0"), 0u);
    EXPECT_EQ(ext::ToLong("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ext::ToLong("9223372036854775807"), INT64_MAX);
    EXPECT_FLOAT_EQ(ext::ToFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(ext::ToFloat("-2e3"), -2000.0f);
    EXPECT_FLOAT_EQ(ext::ToFloat(".25"), 0.25f);
    EXPECT_FLOAT_EQ(ext::ToFloat("+7"), 7.0f);
    EXPECT_EQ(ext::ToFloat("1e-50"), 0.0f);  // too small to represent: zero, not an error
    // Infinity may be asked for by name, but a finite number too large for float, such as "1e40"
    // below, is an error.
    EXPECT_TRUE(std::isinf(ext::ToFloat("inf")));
    EXPECT_TRUE(log.messages().empty());

    // The first element does two jobs: it picks the parser in the loop and it begins the expected
    // message. {"ToLong", "1 "} must log "ToLong error 1 " with the trailing blank kept.
    const std::pair<std::string, std::string> bad[] = {
        {"ToUint", " 1"},    {"ToUint", "-1"},    {"ToUint", "4294967296"},
        {"ToUint", "x"},     {"ToLong", "1 "},    {"ToLong", "9223372036854775808"},
        {"ToLong", ""},      {"ToFloat", " 1.5"}, {"ToFloat", "1,5"},
        {"ToFloat", "1e40"}, {"ToFloat", "abc"},  {"ToFloat", ""},
    };
    for (const auto& [member, text] : bad) {
        log.clear();
        if (member == "ToUint") {
            EXPECT_EQ(ext::ToUint(text), 0u) << text;
        } else if (member == "ToLong") {
            EXPECT_EQ(ext::ToLong(text), 0) << text;
        } else {
            EXPECT_EQ(ext::ToFloat(text), 0.0f) << text;
        }
        EXPECT_EQ(log.texts(LogType::Error), (std::vector<std::string>{member + " error " + text}))
            << text;
        EXPECT_EQ(log.messages().size(), 1u);
    }
}

TEST(LFrameExtensionValueTest, ToBoolOfTextsFloatsAndInts) {
    engine::LogCapture log;
    EXPECT_TRUE(ext::ToBool("True"));
    // Unlike the number parsers in the test above, ToBool trims its text, and it ignores case.
    EXPECT_TRUE(ext::ToBool(" tRUE "));
    EXPECT_FALSE(ext::ToBool("FALSE"));
    EXPECT_FALSE(ext::ToBool("\tfalse\n"));
    EXPECT_TRUE(ext::ToBool("\xE3\x80\x80true"));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_FALSE(ext::ToBool("yes"));
    // Digits are not truth words, so the text "1" is refused although the number 1.0f counts as
    // true.
    EXPECT_FALSE(ext::ToBool("1"));
    EXPECT_EQ(log.texts(LogType::Error),
              (std::vector<std::string>{"ToBool error yes", "ToBool error 1"}));

    EXPECT_FALSE(ext::ToBool(0.5f));
    EXPECT_TRUE(ext::ToBool(1.0f));
    // Floating values have to equal 1 exactly: this one misses by a ten-millionth and is false.
    // Integers go by sign instead, so 3 is true while 0 and -1 are false.
    EXPECT_FALSE(ext::ToBool(1.0000001));
    EXPECT_FALSE(ext::ToBool(-1));
    EXPECT_FALSE(ext::ToBool(0));
    EXPECT_TRUE(ext::ToBool(3));
    EXPECT_EQ(ext::ToFloat(true), 1.0f);
    EXPECT_EQ(ext::ToFloat(false), 0.0f);
}

// A locale whose decimal point is ',' and whose group separator is '.': if any conversion
// consulted the global locale, "1.5" would read as 15 or print as "1,5".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so a stream using this locale
    // prints 1000000 as 1.000.000.
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale {
public:
    GlobalLocale() : previous_(std::locale()) {
        try {
            // The constructor throws std::runtime_error when the system doesn't have this locale
            // installed, which leads to the facet below.
            std::locale::global(std::locale("de_DE.UTF-8"));  // also sets the C locale
            named_ = true;
        } catch (const std::runtime_error&) {
            // The new locale takes ownership of the facet and deletes it with its last reference,
            // so no delete belongs here.
            std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        }
    }
    ~GlobalLocale() {
        std::locale::global(previous_);
        // The C locale is set separately, since restoring a C++ locale without a name need not
        // change it. It ends up as "C" whatever it was before.
        std::setlocale(LC_ALL, "C");
    }
    bool named_ = false;

private:
    std::locale previous_;
};

TEST(LFrameExtensionValueTest, NumbersReadAndPrintWithADotUnderACommaLocale) {
    GlobalLocale comma;
    // A stream takes its locale from the global one when it is constructed, so the probe has to
    // come after the switch.
    std::ostringstream probe;
    probe << 1.5;
    // This has to stop the test: with a dot in force, every check below would pass without proving
    // anything.
    ASSERT_EQ(probe.str(), "1,5") << "the test locale must really use ','";

    engine::LogCapture log;
    EXPECT_FLOAT_EQ(ext::ToFloat("1.5"), 1.5f);
    EXPECT_EQ(ext::ToFloat("1,5"), 0.0f);
    // Read with the locale's grouping this would be 1000. The refusal is logged as a warning,
    // which is why the error list at the end holds just the ToFloat entry.
    EXPECT_EQ(ext::ToInt("1.000"), 0);
    EXPECT_EQ(lframe::LTool::ConnectString(1.5f, "|", 2.25, "|", 1000000), "1.5|2.25|1000000");
    EXPECT_EQ(ext::Format_Ex("{0}/{1}", 0.5, 12345), "0.5/12345");
    EXPECT_EQ(log.texts(LogType::Error), (std::vector<std::string>{"ToFloat error 1,5"}));
}

TEST(LFrameExtensionValueTest, EnumerationNumbersAndNames) {
    EXPECT_EQ(ext::ToInt(EAudioUsageType::Voice), 4);
    EXPECT_EQ(ext::Name(EAudioUsageType::Sound), "Sound");
    EXPECT_EQ(ext::Name(EAudioUsageType::Music), "Music");
    // 2 falls in the gap between Sound (0) and Music (3). A value without a name gives its number
    // as text, also when it is far outside the declared members or negative.
    EXPECT_EQ(ext::Name(static_cast<EAudioUsageType>(2)), "2");
    EXPECT_EQ(ext::Name(static_cast<EAudioUsageType>(1000)), "1000");
    EXPECT_EQ(ext::Name(static_cast<EAudioUsageType>(-5)), "-5");
    EXPECT_EQ(ext::Name(PlainB), "PlainB");
    lframe::LEnum member("Member", 12);
    EXPECT_EQ(ext::ToInt(member), 12);
    EXPECT_EQ(ext::ToInt(&member), 12);
    // A null member counts as 0; the cast selects the overload that takes a pointer.
    EXPECT_EQ(ext::ToInt(static_cast<const lframe::LEnum*>(nullptr)), 0);
    EXPECT_EQ(ext::Name(member), "Member");
}

TEST(LFrameExtensionValueTest, ZeroLengthAndDigits) {
    EXPECT_TRUE(ext::EqualZero(0.0f));
    EXPECT_TRUE(ext::EqualZero(-0.0f));
    // The tolerance is a single step of the float type: the smallest positive value still counts
    // as zero, and twice that value does not.
    EXPECT_TRUE(ext::EqualZero(std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(ext::EqualZero(2 * std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(ext::EqualZero(1e-30f));

    // Zero has length 0, and negative numbers count as 1 however many digits they have.
    const std::pair<int, int> lengths[] = {{0, 0},          {7, 1},  {10, 2},   {4725, 4},
                                           {INT32_MAX, 10}, {-1, 1}, {-4725, 1}};
    for (const auto& [value, want] : lengths) EXPECT_EQ(ext::GetLength(value), want) << value;

    struct Digit {
        int val, index, want;
    };
    // Positions count from the right and start at 1: in 4725, position 1 is 5 and position 4 is 4.
    // A position outside the length gives -1, so -47, whose length is 1, has just its last digit.
    // INT32_MIN must give 8 although its positive counterpart doesn't fit in an int.
    const Digit digits[] = {{4725, 1, 5},  {4725, 2, 2},      {4725, 4, 4},      {4725, 5, -1},
                            {4725, 0, -1}, {4725, -1, -1},    {0, 1, -1},        {-47, 1, 7},
                            {-47, 2, -1},  {INT32_MIN, 1, 8}, {INT32_MAX, 10, 2}};
    for (const auto& d : digits)
        EXPECT_EQ(ext::GetSubValue(d.val, d.index), d.want) << d.val << " " << d.index;
}

}  // namespace
}  // namespace lframe::test
