// The rich-text markup: which tags are taken out and what style they give, what stays literal,
// and that everything stays literal when the flag is off.
#include "engine/text/RichText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace lframe::test {
namespace {

// A run written compactly: its characters and a style code ("b", "i", "bi", "" for plain),
// the colour as "#RRGGBBAA" when set, and the size (0 for none).
struct Span {
    std::string text;
    std::string style;
    std::string color;
    int size = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

std::string hex(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return buffer;
}

std::vector<Span> runsOf(const engine::RichText& rich) {
    std::vector<Span> runs;
    for (const auto& run : rich.runs) {
        std::string style = std::string(run.bold ? "b" : "") + (run.italic ? "i" : "");
        runs.push_back({engine::encodeUtf8(rich.text.substr(run.begin, run.end - run.begin)), style,
                        run.hasColor ? hex(run.color) : "", run.size});
    }
    return runs;
}

std::ostream& operator<<(std::ostream& out, const Span& run) {
    return out << "{" << run.text << "|" << run.style << "|" << run.color << "|" << run.size << "}";
}

TEST(RichTextTest, TagsGiveStyleAndAnythingElseStaysText) {
    struct Case {
        std::string source;
        std::vector<Span> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", ""}}},
        {"a<b>b</b>c", {{"a", ""}, {"b", "b"}, {"c", ""}}},
        {"<B>x</B><I>y</i>", {{"x", "b"}, {"y", "i"}}},
        {"<b><i>x</b>y</i>", {{"x", "bi"}, {"y", "i"}}},  // closing ends its own tag only
        {"<color=#FF000080>r</color>", {{"r", "", "#FF000080"}}},
        {"<color=#00FF00>g</color>", {{"g", "", "#00FF00FF"}}},
        {"<color=blue>x<color=#F00>y</color>z</color>",
         {{"x", "", "#0000FFFF"}, {"y", "", "#FF0000FF"}, {"z", "", "#0000FFFF"}}},
        {"<size=30>big</size>n", {{"big", "", "", 30}, {"n", ""}}},
        {"<size=99999>x", {{"x", "", "", engine::kMaxRichTextSize}}},
        {"<b>open to the end", {{"open to the end", "b"}}},
        {"你<b>好</b>", {{"你", ""}, {"好", "b"}}},
        // Not markup: shown as typed.
        {"<u>x</u>", {{"<u>x</u>", ""}}},
        {"a</b>", {{"a</b>", ""}}},
        {"<size=x>y", {{"<size=x>y", ""}}},
        {"<size=0>y", {{"<size=0>y", ""}}},
        {"<size>y", {{"<size>y", ""}}},
        {"<color=#12>y", {{"<color=#12>y", ""}}},
        {"<color=\"red\">y", {{"<color=\"red\">y", ""}}},
        {"<b=1>y", {{"<b=1>y", ""}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", ""}}},
        {"<<b>x", {{"<", ""}, {"x", "b"}}},
        {"<b", {{"<b", ""}}},
        {"<b>", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runsOf(engine::parseRichText(c.source, true)), c.runs) << c.source;
    }
}

TEST(RichTextTest, OffFlagShowsTagsLiterallyInOneRun) {
    const auto rich = engine::parseRichText("<b>x</b><color=red>y", false);
    EXPECT_EQ(runsOf(rich), (std::vector<Span>{{"<b>x</b><color=red>y", ""}}));
}

TEST(RichTextTest, SourceOffsetsSkipTheMarkup) {
    const std::string source = "<b>\xE4\xBD\xA0</b>\xFFz";
    const auto rich = engine::parseRichText(source, true);
    EXPECT_EQ(rich.text, U"你\uFFFDz");
    EXPECT_EQ(rich.sourceOffsets, (std::vector<std::uint32_t>{3, 10, 11}));
    EXPECT_EQ(engine::stripRichText("<i>Score</i> <size=20>9</size>"), "Score 9");
}

TEST(RichTextTest, TypedPrefixesShowTheirCharactersInTheFinalStyle) {
    const std::string source = "<b>你a</b><color=red>bc</color>";
    EXPECT_EQ(engine::richTextPrefix(source, 1), "<b>你");
    EXPECT_EQ(engine::richTextPrefix(source, 2), "<b>你a</b><color=red>");
    EXPECT_EQ(engine::richTextPrefix(source, 3), "<b>你a</b><color=red>b");
    EXPECT_EQ(engine::richTextPrefix(source, 4), source);
    EXPECT_EQ(engine::richTextPrefix(source, 99), source);
    // The prefix's last character keeps the colour it has in the whole text.
    const auto typed = engine::parseRichText(engine::richTextPrefix(source, 3), true);
    EXPECT_EQ(runsOf(typed).back(), (Span{"b", "", "#FF0000FF"}));
}

}  // namespace
}  // namespace lframe::test
