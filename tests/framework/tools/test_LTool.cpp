// LTool: joining, MD5 digests against known values, division, min/max, argument maps, colours.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/LogCapture.h"
#include "support/TempDir.h"
#include "tools/LEnum.h"
#include "tools/LTool.h"

namespace lframe::test {
namespace {

using lframe::LTool;

// Checks joining, hashing, division, comparison, argument splitting, colour parsing and array
// growth against fixed results. Texts with published MD5 digests pin down the text digest, which
// then serves as the reference for streams too long to have a known value. Two tests call the
// helpers from four threads at once; the workers count mismatches in slots of their own, and the
// main thread asserts after joining them. Where a warning is part of the behaviour, a LogCapture
// is opened before the calls.
enum class Side { Left, Right };

TEST(LToolTest, ConnectStringJoinsTextFormsAndSkipsAbsentValues) {
    const char* absent = nullptr;
    std::optional<int> none;
    std::optional<int> some = 4;
    const std::string text = "x";
    lframe::LEnum member("Member");
    // The null pointer, the empty optional and nullptr add nothing, not even a blank. A filled
    // optional adds its value, and enumeration members add their name instead of their number.
    EXPECT_EQ(LTool::ConnectString("a", 1, '-', 2.5f, absent, text, none, some, true, nullptr,
                                   Side::Right, member),
              "a1-2.5x4TrueRightMember");
    EXPECT_EQ(LTool::ConnectString(), "");
    // 0.1 prints in its short form without trailing digits. The end of the text is 2^40 =
    // 1099511627776, which needs 64 bits.
    EXPECT_EQ(LTool::ConnectString(0.1, -3, std::int64_t{1} << 40), "0.1-31099511627776");
}

// A value whose text form is itself joined with ConnectString, as game types often do.
struct JoinedName {
    int id;
    // This runs while the outer join is still collecting its arguments. If both used one buffer
    // without care, the inner call would clear or overwrite "got ".
    [[nodiscard]] std::string ToString() const { return LTool::ConnectString("Item_", id); }
};

TEST(LToolTest, ConnectStringOfAValueThatJoinsItsOwnTextKeepsTheOuterJoin) {
    EXPECT_EQ(LTool::ConnectString("got ", JoinedName{7}, "!"), "got Item_7!");
    EXPECT_EQ(LTool::ConnectString(JoinedName{1}, "-", JoinedName{2}), "Item_1-Item_2");
    // A new join has to start empty after the nested ones, with no remains of theirs in front.
    EXPECT_EQ(LTool::ConnectString("next"), "next");
}

TEST(LToolTest, ConnectStringReturnsLongJoinsWholeAndIsSafeAcrossThreads) {
    const std::string chunk(3000, 'q');
    EXPECT_EQ(LTool::ConnectString(chunk, chunk), chunk + chunk);  // past the builder's limit
    // The oversized join must leave nothing behind for the next short one.
    EXPECT_EQ(LTool::ConnectString("after"), "after");

    std::vector<std::thread> threads;
    // The vector has its full size before a thread starts and is not resized later, so the workers
    // can write to separate elements without a lock.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (LTool::ConnectString("t", t, "_", i) !=
                    "t" + std::to_string(t) + "_" + std::to_string(i))
                    ++wrong[t];
            }
        });
    }
    // All threads must have ended before the counters are read; the join also makes their writes
    // visible here.
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, (std::vector<int>{0, 0, 0, 0}));
}

TEST(LToolTest, Md5OfTextsMatchesKnownDigests) {
    // Digests are 32 hexadecimal digits in upper case, so a lower-case result would fail the
    // comparison.
    const std::pair<std::string, std::string> cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "A7BAC2239FCDCB3A067903D8077C4A07"},  // "中文" as UTF-8
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(LTool::StringToMD5Hash32(text), digest) << text;
}

TEST(LToolTest, Md5OfAStreamStartsAtItsPositionAndMatchesTheTextDigest) {
    lframe::test::TempDir dir;
    const auto path = dir.path() / "data.bin";
    std::string content;
    // The largest product is about 97.5 million, which fits in an int. The bytes repeat every 251
    // positions, which divides no power of two, so chunks of such a size differ and a lost or
    // swapped one changes the digest.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
        content += static_cast<char>(i * 31 % 251);  // several chunks
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the file is opened for reading.
    std::ofstream(path, std::ios::binary) << content;

    std::ifstream whole(path, std::ios::binary);
    EXPECT_EQ(LTool::FileStreamToMD5Hash32(whole), LTool::StringToMD5Hash32(content));

    std::ifstream rest(path, std::ios::binary);
    // The stream isn't rewound: the digest covers position 10 to the end, which is what substr(10)
    // holds.
    rest.seekg(10);
    EXPECT_EQ(LTool::FileStreamToMD5Hash32(rest), LTool::StringToMD5Hash32(content.substr(10)));

    std::istringstream abc("xxabc");
    // Any input stream will do, not just a file. With "xx" skipped, the known digest of "abc" must
    // come out.
    abc.ignore(2);
    EXPECT_EQ(LTool::FileStreamToMD5Hash32(abc), "900150983CD24FB0D6963F7D28E17F72");

    std::ifstream missing(dir.path() / "missing.bin", std::ios::binary);
    // A stream that failed to open throws; otherwise it could pass for empty content, which has a
    // valid digest of its own.
    EXPECT_THROW((void)LTool::FileStreamToMD5Hash32(missing), lframe::LStreamReadException);
}

TEST(LToolTest, DigestsOnSeveralThreadsAtOnceStayCorrect) {
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 500; ++i) {
                if (LTool::StringToMD5Hash32("abc") != "900150983CD24FB0D6963F7D28E17F72")
                    ++wrong[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, (std::vector<int>{0, 0, 0, 0}));
}

TEST(LToolTest, DivideWarnsOnlyForAZeroDivisor) {
    engine::LogCapture log;
    EXPECT_EQ(LTool::DIVIDE(1.0f, 0.0f), 0.0f);
    // Negative zero compares equal to zero, so it gives the same 0 and the second of the two
    // warnings.
    EXPECT_EQ(LTool::DIVIDE(1.0, -0.0), 0.0);
    EXPECT_EQ(log.count(engine::LogType::Warning, "DIVIDE b is 0"), 2);
    log.clear();
    // A zero dividend is an ordinary division and must stay silent.
    EXPECT_EQ(LTool::DIVIDE(0.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(LTool::DIVIDE(3.0f, 4.0f), 0.75f);
    EXPECT_DOUBLE_EQ(LTool::DIVIDE(1.0, 3.0), 1.0 / 3.0);
    EXPECT_TRUE(log.messages().empty());
}

TEST(LToolTest, MaxMinAndAllEqual) {
    EXPECT_EQ(LTool::MAX(2, 5), 5);
    EXPECT_EQ(LTool::MAX(5, 2), 5);
    EXPECT_EQ(LTool::MIN(2, 5), 2);
    EXPECT_EQ(LTool::MIN(5, 2), 2);
    EXPECT_FLOAT_EQ(LTool::MAX(-1.5f, -2.5f), -1.5f);
    EXPECT_FLOAT_EQ(LTool::MIN(-1.5f, -2.5f), -2.5f);

    // A value with nothing to compare against counts as equal.
    EXPECT_TRUE(LTool::IsAllEqualInt(5));
    EXPECT_TRUE(LTool::IsAllEqualInt(5, 5, 5));
    EXPECT_FALSE(LTool::IsAllEqualInt(5, 5, 4));
    // An absent list is not the same as an empty one: null gives false, while the empty list below
    // gives true. The cast gives the null pointer the type the overload needs.
    EXPECT_FALSE(LTool::IsAllEqualInt(5, static_cast<const std::vector<int>*>(nullptr)));
    const std::vector<int> empty;
    EXPECT_TRUE(LTool::IsAllEqualInt(5, &empty));
    EXPECT_TRUE(LTool::IsAllEqualLong(std::int64_t{1} << 40, std::int64_t{1} << 40));
    EXPECT_FALSE(LTool::IsAllEqualLong(std::int64_t{1} << 40, std::int64_t{1}));
    EXPECT_FALSE(LTool::IsAllEqualLong(0, static_cast<const std::vector<std::int64_t>*>(nullptr)));
}

TEST(LToolTest, GetSplitDicKeepsOnlyWellFormedFirstPairs) {
    // With '=' just "a=1" remains: "a=2" repeats a key, "=3" has no key, "b=" has no value, "c",
    // "" and "e:5" have no separator, and "d=1=2" splits into three parts.
    const std::vector<std::string> args{"a=1", "a=2", "=3", "b=", "c", "", "d=1=2", "e:5"};
    EXPECT_EQ(LTool::GetSplitDic(args, '='), (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_EQ(LTool::GetSplitDic(args, ':'), (std::map<std::string, std::string>{{"e", "5"}}));
    // The argv form has to step over a null entry, and "-batch" drops out for want of a separator.
    const char* argv[] = {"-batch", nullptr, "Platform=Android", "Out=build"};
    EXPECT_EQ(LTool::GetSplitDic(std::span<const char* const>(argv), '='),
              (std::map<std::string, std::string>{{"Out", "build"}, {"Platform", "Android"}}));
}

TEST(LToolTest, HtmlToColorParsesOrWarnsAndGivesClear) {
    engine::LogCapture log;
    EXPECT_EQ(LTool::HtmlToColor("#FF0000"), engine::Color::red);
    EXPECT_EQ(LTool::HtmlToColor("white"), engine::Color::white);
    EXPECT_TRUE(log.messages().empty());
    // A failed parse gives the clear colour and one warning, so the two bad texts add up to the
    // two counted below.
    EXPECT_EQ(LTool::HtmlToColor("#12"), engine::Color::clear);
    EXPECT_EQ(LTool::HtmlToColor("nope"), engine::Color::clear);
    EXPECT_EQ(log.count(engine::LogType::Warning, "HtmlToColor Error"), 2);
}

TEST(LToolTest, ArrayAddGrowsAndCreatesAnAbsentArray) {
    std::vector<std::string> names{"a"};
    LTool::ArrayAdd(names, "b");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    std::optional<std::vector<int>> absent;
    // The first call creates the array in the empty optional, and the second appends to that same
    // array.
    LTool::ArrayAdd(absent, 3);
    LTool::ArrayAdd(absent, 4);
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(*absent, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace lframe::test
