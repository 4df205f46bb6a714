// JSON records: field order, defaults for missing members, value kinds, both print modes, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace lframe::test {
namespace {

// Turns small record types into JSON text and back through toJsonText, fromJsonText and
// readJsonText, and compares the text or the fields with literals. The record types give fields
// non-zero defaults, so a member that was skipped can be told from one that was read as zero.
// Error tests catch JsonError and look at its message, since callers find the faulty member by the
// path in it. Reading comes in two forms with different starting points: fromJsonText begins from
// a fresh record, readJsonText from the record it is handed.
enum class Mood : int { Calm = 0, Angry = 7 };

// Neither default is zero or empty, so a list element or nested object that lost its defaults
// shows up as level 0 or an empty tag.
struct Inner {
    int level = 3;
    std::string tag = "none";
    ENGINE_JSON_FIELDS(Inner, level, tag)
};

class Sample {
public:
    bool enabled = true;
    int count = 5;
    // 0.1f is not exactly a tenth. Widened to double and printed in full it would read
    // 0.10000000149011612, so the expected 0.1 shows that the float's own shortest form is used.
    float ratio = 0.1f;
    std::string title = "title";
    Mood mood = Mood::Angry;
    glm::vec2 size{1920.0f, 1080.0f};
    Inner inner;
    std::vector<Inner> items;
    std::vector<std::string> names;
    // Absent from the field list below, so the exact text comparison fails if it is ever written.
    int notStored = 42;

    [[nodiscard]] int secret() const { return secret_; }
    void setSecret(int value) { secret_ = value; }

private:
    int secret_ = 9;

public:
    // The order here is the order of the members in the text. The list stands inside the class,
    // which lets it name the private secret_, and that member is stored under its name with the
    // underscore.
    ENGINE_JSON_FIELDS(Sample, enabled, count, ratio, title, mood, size, inner, items, names,
                       secret_)
};

struct Base {
    int fromBase = 1;
};
// The inherited field is named in Derived's own list. Base has no list, and the expected text puts
// fromBase first because it is listed first.
struct Derived : Base {
    int own = 2;
    ENGINE_JSON_FIELDS(Derived, fromBase, own)
};

struct Empty {
    ENGINE_JSON_FIELDS(Empty)
};

TEST(JsonRecord, WritesFieldsByNameInDeclarationOrderWithEveryValueKind) {
    Sample sample;
    sample.items = {Inner{1, "a"}, Inner{}};
    sample.names = {"x", "y"};
    const std::string compact = engine::toJsonText(sample, false);
    // Adjacent raw literals join into one string. Comparing the whole text checks order, spacing
    // and the absence of extra members together. Whole floats keep a fraction (1920.0) where
    // integers have none (5).
    EXPECT_EQ(
        compact,
        R"({"enabled":true,"count":5,"ratio":0.1,"title":"title","mood":7,"size":{"x":1920.0,"y":1080.0},)"
        R"("inner":{"level":3,"tag":"none"},"items":[{"level":1,"tag":"a"},{"level":3,"tag":"none"}],)"
        R"("names":["x","y"],"secret_":9})");
    EXPECT_EQ(engine::toJsonText(Empty{}, false), "{}");
    EXPECT_EQ(engine::toJsonText(Derived{}, false), R"({"fromBase":1,"own":2})");
}

TEST(JsonRecord, PrettyOutputPutsOneMemberPerLineAndReadsBackTheSame) {
    Sample sample;
    sample.items = {Inner{4, "b"}};
    const std::string pretty = engine::toJsonText(sample, true);
    EXPECT_NE(pretty.find("{\n    \"enabled\": true,\n    \"count\": 5,\n"), std::string::npos)
        << pretty;
    // Indentation is four spaces a level: the list name at 4, its element's brace at 8, the
    // element's members at 12.
    EXPECT_NE(pretty.find("\n    \"items\": [\n        {\n            \"level\": 4,\n"),
              std::string::npos)
        << pretty;
    EXPECT_EQ(engine::toJsonText(sample, false).find('\n'), std::string::npos);

    const auto back = engine::fromJsonText<Sample>(pretty);
    // Sample has no equality operator, so the two records are compared through their compact text.
    EXPECT_EQ(engine::toJsonText(back, false), engine::toJsonText(sample, false));
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndUnknownMembersAreIgnored) {
    // Nested values merge member by member: size gives only y, so x stays at 1920, and inner gives
    // only tag, so level stays at 3.
    Sample sample = engine::fromJsonText<Sample>(
        R"({"count":-12,"unknown":{"deep":[1,2]},"inner":{"tag":"t"},"size":{"y":5},"secret_":1,"title":null})");
    EXPECT_EQ(sample.count, -12);
    EXPECT_TRUE(sample.enabled);
    EXPECT_EQ(sample.title, "title");  // null reads as absent
    EXPECT_EQ(sample.inner.level, 3);
    EXPECT_EQ(sample.inner.tag, "t");
    EXPECT_EQ(sample.size.x, 1920.0f);
    EXPECT_EQ(sample.size.y, 5.0f);
    EXPECT_EQ(sample.secret(), 1);
    EXPECT_EQ(sample.mood, Mood::Angry);

    // List elements start from their type's defaults; a list read replaces the old one.
    sample.items = {Inner{}, Inner{}, Inner{}};
    // The three old elements become two: {"level":8} keeps the default tag, and {} is a plain
    // default Inner.
    engine::readJsonText(R"({"items":[{"level":8},{}]})", sample);
    ASSERT_EQ(sample.items.size(), 2u);
    EXPECT_EQ(sample.items[0].level, 8);
    EXPECT_EQ(sample.items[0].tag, "none");
    EXPECT_EQ(sample.items[1].level, 3);
    EXPECT_EQ(sample.count, -12);  // reading into a record leaves absent fields as they were
}

TEST(JsonRecord, FloatsRoundTripWithTheirShortestForm) {
    // Awkward floats: a third has no finite binary form, 3.4028235e38 is the largest float, and
    // 16777217 is 2^24 + 1, which the literal already rounds to 16777216. The comparison below is
    // exact, with no tolerance.
    for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, -2.5f, 16777217.0f, 0.0f}) {
        Sample sample;
        sample.ratio = value;
        const auto back = engine::fromJsonText<Sample>(engine::toJsonText(sample, false));
        EXPECT_EQ(back.ratio, value);
    }
    Sample tenth;
    EXPECT_NE(engine::toJsonText(tenth, false).find("\"ratio\":0.1,"), std::string::npos);
    // An integer in the text is a valid float.
    EXPECT_EQ(engine::fromJsonText<Sample>(R"({"ratio":10})").ratio, 10.0f);
}

TEST(JsonRecord, InfinitiesAndNaNSurviveAsNamedValues) {
    // JSON has no number for them; written as null they would silently come back as defaults.
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{std::numeric_limits<float>::infinity(), "\"ratio\":\"Infinity\""},
                          Case{-std::numeric_limits<float>::infinity(), "\"ratio\":\"-Infinity\""},
                          Case{std::numeric_limits<float>::quiet_NaN(), "\"ratio\":\"NaN\""}}) {
        Sample sample;
        sample.ratio = c.value;
        const std::string text = engine::toJsonText(sample, false);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        const float back = engine::fromJsonText<Sample>(text).ratio;
        // NaN is unequal to itself, so EXPECT_EQ would fail even after a correct round trip.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, c.value);
    }
    // A string other than the expected names is an error, not a silent fall back to the default
    // ratio.
    EXPECT_THROW((void)engine::fromJsonText<Sample>(R"({"ratio":"inf"})"), engine::JsonError);
}

TEST(JsonRecord, EnumerationsAreIntegersAndIntegralFloatsAreAcceptedForInts) {
    EXPECT_EQ(engine::fromJsonText<Sample>(R"({"mood":0})").mood, Mood::Calm);
    // 3 has no enumerator. Mood's underlying type is fixed as int, so holding 3 is well defined,
    // and reading does not check the value against the names.
    EXPECT_EQ(static_cast<int>(engine::fromJsonText<Sample>(R"({"mood":3})").mood), 3);
    // 4.0 has no fractional part and converts without loss; 2.5 is refused in the next test.
    EXPECT_EQ(engine::fromJsonText<Sample>(R"({"count":4.0})").count, 4);
}

TEST(JsonRecord, MismatchedValuesThrowJsonErrorNamingTheMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The range cases sit just past what a type holds: 4294967296 is 2^32, which would wrap to 0
    // in a 32-bit int, 1e300 fits a double but not a float, and 1e400 fits neither. Paths join
    // member names with dots and count list elements from zero, so the second element's level is
    // items[1].level.
    const Case cases[] = {
        {R"({"enabled":1})", "enabled: expected true or false, found an integer"},
        {R"({"count":"5"})", "count: expected an integer, found a string"},
        {R"({"count":2.5})", "count: expected an integer, found a number"},
        {R"({"count":4294967296})", "count: expected an integer in range, found an integer"},
        {R"({"ratio":1e300})", "ratio: expected a number in the range of a float, found a number"},
        // Beyond even a double: the parser's own range error, reported the same way.
        {R"({"ratio":1e400})", "invalid JSON: ratio: a number beyond the range of a double"},
        {R"({"items":[{},{"level":-1e400}]})",
         "invalid JSON: items[1].level: a number beyond the range of a double"},
        {R"({"title":5})", "title: expected a string, found an integer"},
        {R"({"size":[1,2]})", "size: expected an object with x and y, found an array"},
        {R"({"inner":true})", "inner: expected an object, found a boolean"},
        {R"({"items":{}})", "items: expected an array, found an object"},
        {R"({"items":[{},{"level":"x"}]})", "items[1].level: expected an integer, found a string"},
        {R"([1,2])", "(record): expected an object, found an array"},
    };
    for (const auto& c : cases) {
        try {
            (void)engine::fromJsonText<Sample>(c.text);
            // Reached when nothing was thrown. Without it, text that is wrongly accepted would
            // pass the test unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::JsonError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

TEST(JsonRecord, MalformedTextThrowsJsonErrorAndAByteOrderMarkIsSkipped) {
    for (const char* text : {"", "{", "{\"count\":}", "{} trailing", "nul"}) {
        EXPECT_THROW((void)engine::fromJsonText<Sample>(text), engine::JsonError) << text;
    }
    // EF BB BF is the UTF-8 byte order mark. The brace after it is not a hex digit, so the last
    // escape ends where it should.
    EXPECT_EQ(engine::fromJsonText<Sample>("\xEF\xBB\xBF{\"count\":1}").count, 1);
}

// The texts break inside an unclosed string, after a complete value, and at a bare word, so the
// secret lies close to the fault in three different ways. The message must still give a line and
// column.
TEST(JsonRecord, ParseErrorsSayWhereButQuoteNoneOfTheText) {
    // The text may hold a password; the message ends up in the log.
    for (const char* text :
         {"{\"title\":\"hunter2", "{\"title\":\"hunter2\" x}", "{\"title\":hunter2}"}) {
        try {
            (void)engine::fromJsonText<Sample>(text);
            ADD_FAILURE() << text;
        } catch (const engine::JsonError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find("hunter"), std::string::npos) << message;
            EXPECT_NE(message.find("line 1, column"), std::string::npos) << message;
        }
    }
}

TEST(JsonRecord, TextIsUtf8AndInvalidBytesAreReplacedNotThrown) {
    Sample sample;
    sample.title = "\xE4\xB8\xAD\xE6\x96\x87 \"q\"";
    const std::string text = engine::toJsonText(sample, false);
    EXPECT_NE(text.find("\"title\":\"\xE4\xB8\xAD\xE6\x96\x87 \\\"q\\\"\""), std::string::npos);
    EXPECT_EQ(engine::fromJsonText<Sample>(text).title, sample.title);

    // The byte FF never occurs in valid UTF-8.
    sample.title = "bad \xFF byte";
    EXPECT_NO_THROW((void)engine::toJsonText(sample, true));
}

struct Shelf {
    std::vector<std::shared_ptr<Inner>> boxes;
    std::shared_ptr<Inner> top;
    ENGINE_JSON_FIELDS(Shelf, boxes, top)
};

TEST(JsonRecord, SharedValuesAreWrittenAsTheirValueOrNullAndReadIntoNewObjects) {
    Shelf shelf;
    shelf.boxes = {std::make_shared<Inner>(Inner{1, "a"}), nullptr};
    EXPECT_EQ(engine::toJsonText(shelf, false),
              R"({"boxes":[{"level":1,"tag":"a"},null],"top":null})");

    // A second owner keeps the earlier object alive, so the test can see afterwards that reading
    // changed a new object and not this one.
    const auto old = std::make_shared<Inner>(Inner{5, "old"});
    shelf.top = old;
    engine::readJsonText(R"({"boxes":[{"tag":"b"},null],"top":{"level":6}})", shelf);
    ASSERT_EQ(shelf.boxes.size(), 2u);
    // List elements do not inherit from the box that stood at the same index: level is Inner's
    // default 3, not the old box's 1. The single pointer top differs, as it starts from the value
    // it had.
    EXPECT_EQ(shelf.boxes[0]->level, 3);
    EXPECT_EQ(shelf.boxes[0]->tag, "b");
    EXPECT_EQ(shelf.boxes[1], nullptr);
    EXPECT_NE(shelf.top, old);
    EXPECT_EQ(shelf.top->level, 6);
    EXPECT_EQ(shelf.top->tag, "old");  // a missing member keeps the value it had
    EXPECT_EQ(old->level, 5);          // the previous object is untouched
}

}  // namespace
}  // namespace lframe::test
