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

TEST(LframeCli, AFetchThatWritesNothingFailsEvenOverAnOldFile) {
    lframe::test::TempDir dir;
    lframe::test::writeText(dir / "src/empty.b", "");  // an empty answer: nothing is written
    lframe::test::writeText(dir / "src/full.b", "full");
    lframe::test::writeText(dir / "old.b", "from an earlier run");
    Result one = run({"fetch", (dir / "src/empty.b").string(), (dir / "old.b").string()});
    EXPECT_EQ(one.code, 1) << one.output;
    EXPECT_NE(one.output.find("FAILED"), std::string::npos) << one.output;
    EXPECT_EQ(lframe::test::readText(dir / "old.b"), "from an earlier run");

    lframe::test::writeText(dir / "dest/empty.b", "from an earlier run");
    Result list =
        run({"fetch", (dir / "src").string(), (dir / "dest").string(), "empty.b", "full.b"});
    EXPECT_EQ(list.code, 1) << list.output;
    EXPECT_NE(list.output.find("[1/2] empty.b  FAILED"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("[2/2] full.b  4 bytes"), std::string::npos) << list.output;
}

TEST(LframeCli, UnzipFailsWhenItSkippedEntriesAndSaysHowMany) {
    lframe::test::TempDir dir;
    const std::string archive = (dir / "hostile.zip").string();
    ChildProcess python("/usr/bin/python3", {"-c",
                                             "import sys, zipfile\n"
                                             "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                             "    z.writestr('../up.txt', 'evil')\n"
                                             "    z.writestr('/abs.txt', 'evil')\n"
                                             "    z.writestr('ok.txt', 'fine')\n",
                                             archive});
    ASSERT_EQ(python.wait(), 0);
    Result r = run({"unzip", archive, (dir / "out").string()});
    EXPECT_NE(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("2 entries skipped"), std::string::npos) << r.output;
    EXPECT_EQ(lframe::test::readText(dir / "out/ok.txt"), "fine");
}

TEST(LframeCli, AnUnknownCommandIsAnErrorWhateverFollowsIt) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"nosuch"}, {"nosuch", "--help"}, {"-h", "nosuch"}}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << r.output;
        EXPECT_NE(r.output.find("unknown command \"nosuch\""), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("md5, scramble"), std::string::npos) << r.output;
    }
}

TEST(LframeCli, EveryCommandHasHelp) {
    for (const char* command : {"md5", "scramble", "unscramble", "zip", "unzip", "fetch"}) {
        Result r = run({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.output.find("Usage:"), std::string::npos) << command;
    }
}

}  // namespace
