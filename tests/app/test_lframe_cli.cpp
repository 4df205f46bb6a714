// The authoring command line as a user runs it: digests, scrambling round trips, archives.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using lframe::test::ChildProcess;

const std::string kCli = lframe::test::buildProgram("app/lframe");

struct Result {
    int code;
    std::string output;
};

Result run(std::vector<std::string> args) {
    ChildProcess cli(kCli, std::move(args), true);
    std::string output = cli.readAll();
    return {cli.wait(), output};
}

TEST(LframeCli, Md5PrintsTheUpperCaseDigestOfEachFile) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "a.txt", "abc");
    Result r = run({"md5", (dir / "a.txt").string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("900150983CD24FB0D6963F7D28E17F72"), std::string::npos) << r.output;
    EXPECT_NE(run({"md5", (dir / "missing.txt").string()}).code, 0);
}

TEST(LframeCli, ScrambleThenUnscrambleAFolderGivesTheTablesBack) {
    lframe::test::TempDir dir;
    const std::string table =
        "id,name\n1,Thistle sword with a long enough description to be scrambled at all\n";
    lframe::test::writeText(dir / "tables/items.txt", table);
    ASSERT_EQ(run({"scramble", (dir / "tables").string()}).code, 0);
    EXPECT_NE(lframe::test::readText(dir / "tables/items.txt"), table);
    ASSERT_EQ(run({"unscramble", (dir / "tables").string()}).code, 0);
    // Text files come back as the framework writes text: UTF-8 with its byte-order mark.
    std::string back = lframe::test::readText(dir / "tables/items.txt");
    if (back.rfind("\xEF\xBB\xBF", 0) == 0) back.erase(0, 3);
    EXPECT_EQ(back, table);
}

TEST(LframeCli, ZipAndUnzipRoundTripATree) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "src/a/one.txt", "one");
    lframe::test::writeText(dir / "src/b/two.txt", "two");
    Result zip = run({"zip", (dir / "src").string(), (dir / "out.zip").string()});
    ASSERT_EQ(zip.code, 0) << zip.output;
    Result unzip = run({"unzip", (dir / "out.zip").string(), (dir / "dest").string()});
    ASSERT_EQ(unzip.code, 0) << unzip.output;
    EXPECT_EQ(lframe::test::readText(dir / "dest/a/one.txt"), "one");
    EXPECT_EQ(lframe::test::readText(dir / "dest/b/two.txt"), "two");
}

TEST(LframeCli, EveryCommandHasHelp) {
    for (const char* command : {"md5", "scramble", "unscramble", "zip", "unzip", "fetch"}) {
        Result r = run({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << command;
    }
}

}  // namespace
