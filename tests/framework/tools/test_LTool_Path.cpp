// LTool_Path: join rules and messages, extension and prefix rules, conversions against the app data
// directory, directory creation, and joins on two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/LogCapture.h"
#include "support/EngineFixture.h"
#include "tools/LIOException.h"
#include "tools/LTool_Path.h"

namespace lframe::test {
namespace {

using lframe::LTool_Path;
namespace fs = std::filesystem;

// Feeds literal paths to the static functions of LTool_Path and compares the exact text that comes
// back, so a change in slash or case handling shows up as a differing string. The plain cases do
// without the engine fixture; those that resolve "Assets/" or create directories run on
// LToolPathEngineTest. The table cases print the input of a failing row, since all rows share one
// check. A join that logs an error or runs very long is followed by an ordinary one, because joins
// must leave no state that spoils the next.
TEST(LToolPathTest, CombinePathJoinsWithOneSlashAndTrimsNothing) {
    const char* absent = nullptr;
    const std::string root = "root";
    EXPECT_EQ(LTool_Path::CombinePath(root, "_Bin"), "root/_Bin");
    EXPECT_EQ(LTool_Path::CombinePath("only"), "only");
    EXPECT_EQ(LTool_Path::CombinePath(), "");
    EXPECT_EQ(LTool_Path::CombinePath("a/", "b"), "a//b");
    EXPECT_EQ(LTool_Path::CombinePath("a", "", "b"), "a//b");
    // A null piece is dropped together with its separator, while an empty piece keeps its own, as
    // the line above shows. In the next line the slash after "a" stays, because "a" is not the
    // last argument.
    EXPECT_EQ(LTool_Path::CombinePath("a", absent, "b"), "a/b");
    EXPECT_EQ(LTool_Path::CombinePath("a", absent), "a/");
    EXPECT_EQ(LTool_Path::CombinePath(std::vector<std::string>{"x", "y", "z.txt"}), "x/y/z.txt");
    EXPECT_EQ(LTool_Path::CombinePath(std::vector<std::string>{}), "");
}

TEST(LToolPathTest, CombineDirectoryEndsEveryPieceWithOneSlash) {
    EXPECT_EQ(LTool_Path::CombineDirectory("a", "b"), "a/b/");
    // A piece that already ends in a slash gets no second one. An empty piece does not end in one,
    // so "a/" plus "/" gives "a//" below, and a trailing backslash does not count either.
    EXPECT_EQ(LTool_Path::CombineDirectory("a/", "b"), "a/b/");
    EXPECT_EQ(LTool_Path::CombineDirectory("a", "b/", "c"), "a/b/c/");
    EXPECT_EQ(LTool_Path::CombineDirectory("a", ""), "a//");
    EXPECT_EQ(LTool_Path::CombineDirectory("a\\"), "a\\/");
    EXPECT_EQ(LTool_Path::CombineDirectory(), "");
}

TEST(LToolPathTest, AbsentListLogsAndGivesEmptyText) {
    engine::LogCapture log;
    EXPECT_EQ(LTool_Path::CombinePath(nullptr), "");
    EXPECT_EQ(LTool_Path::CombineDirectory(nullptr), "");
    // One message for each of the two calls above.
    EXPECT_EQ(log.count(engine::LogType::Error, "paths  is  null"), 2);
    // The failed joins left nothing behind for the next one.
    EXPECT_EQ(LTool_Path::CombinePath("a", "b"), "a/b");
    EXPECT_FALSE(log.contains(engine::LogType::Error, "StringBuilder not released"));
}

TEST(LToolPathTest, JoinBeyondTheLimitIsReturnedWholeAndLaterJoinsStillWork) {
    const std::string longPiece(5000, 'x');
    const std::string joined = LTool_Path::CombinePath(longPiece, "tail");
    // 5000 characters, one slash and the 4 of "tail" make 5005. Cutting at 4995 leaves the last
    // ten, which cover the seam between the pieces.
    EXPECT_EQ(joined.size(), 5005u);
    EXPECT_EQ(joined.substr(4995), "xxxxx/tail");
    EXPECT_EQ(LTool_Path::CombineDirectory("a", "b"), "a/b/");
}

TEST(LToolPathTest, TwoThreadsJoiningAtOnceNeverGetTheEmptyText) {
    engine::LogCapture log;
    // Atomic because both workers raise it. They only count mismatches, and the test thread checks
    // the total after the joins.
    std::atomic<int> wrong{0};
    // Holds both workers back until both threads exist; otherwise the first could be well through
    // its loop before the second starts.
    std::atomic<bool> go{false};
    auto worker = [&](const std::string& name) {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 20000; ++i) {
            const std::string index = std::to_string(i);
            if (LTool_Path::CombinePath(name, "dir", index) != name + "/dir/" + index) ++wrong;
            if (LTool_Path::CombineDirectory(name, index) != name + "/" + index + "/") ++wrong;
        }
    };
    std::thread a(worker, "left");
    std::thread b(worker, "right");
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
    // Comes after both joins, when no worker can log any more, and before the capture is searched.
    engine::Log::deliverPending();
    EXPECT_FALSE(log.contains(engine::LogType::Error, "StringBuilder not released"));
}

TEST(LToolPathTest, RemoveExtensionOnlyCountsADotInTheLastName) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Both kinds of slash end a directory name here, so the dot in "a\b.c\d" belongs to a
    // directory and stays. A dot at the very end starts no extension, but a leading one does,
    // which leaves nothing of ".gitignore".
    const Case cases[] = {
        {"UI/Login.png", "UI/Login"}, {"a.b/c", "a.b/c"},
        {"x.tar.gz", "x.tar"},        {"dir.old/file", "dir.old/file"},
        {"name.", "name."},           {".gitignore", ""},
        {"a\\b.c\\d", "a\\b.c\\d"},   {"a\\b.txt", "a\\b"},
        {"plain", "plain"},           {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LTool_Path::RemoveExtension(c.path), c.expected) << c.path;
        // An extension is expected exactly where removal changes the text, so the two functions
        // cannot drift apart unnoticed.
        EXPECT_EQ(LTool_Path::HasExtension(c.path), std::string(c.path) != c.expected) << c.path;
    }
}

TEST(LToolPathTest, AssetPathToAssetNameStripsTheAssetRootsInAnyCase) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the BundleData and FileData roots are cut off, along with the slash after them. Any
    // other path, such as "Assets/Art/a.png", just loses its extension, and a bare root gives
    // empty text.
    const Case cases[] = {
        {"Assets/BundleData/UI/Login.png", "UI/Login"},
        {"assets/bundledata/UI/A.png", "UI/A"},
        {"Assets/FileData/Tables/item.json", "Tables/item"},
        {"Assets/Art/a.png", "Assets/Art/a"},
        {"Assets/BundleData", ""},
        {"Assets/FileData", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LTool_Path::AssetPathToAssetName(c.path), c.expected) << c.path;
}

TEST(LToolPathTest, CaseInsensitivePrefixSuffixAndDirectoryTests) {
    EXPECT_TRUE(LTool_Path::StartsWith_S("ASSETS/x", "assets"));
    // A text shorter than the prefix or suffix is no match, even where it agrees as far as it
    // goes.
    EXPECT_FALSE(LTool_Path::StartsWith_S("Asset", "Assets"));
    EXPECT_TRUE(LTool_Path::EndsWith_S("A.META", ".meta"));
    EXPECT_FALSE(LTool_Path::EndsWith_S("meta", ".meta"));
    EXPECT_TRUE(LTool_Path::EndsWith_S("anything", ""));
    EXPECT_TRUE(LTool_Path::IsDirPath("a/"));
    EXPECT_FALSE(LTool_Path::IsDirPath("a\\"));
    EXPECT_FALSE(LTool_Path::IsDirPath(""));
}

TEST(LToolPathTest, SafeFileNamesStayInsideTheirDirectory) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The ".." is refused only as a whole name between separators of either kind, so "..a/b.."
    // passes. "a/.." is refused although it would resolve to the directory itself: the names
    // count, not the resolved result. A leading separator or a drive prefix is refused too.
    const Case cases[] = {
        {"a.b", true},   {"Bundle/ui/a.b", true}, {"..a/b..", true},     {"./a", true},
        {"", true},      {"../a", false},         {"a/../../b", false},  {"a\\..\\b", false},
        {"..", false},   {"/etc/passwd", false},  {"\\share\\x", false}, {"C:x", false},
        {"a/..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LTool_Path::IsSafeFileName(c.name), c.safe) << c.name;
}

TEST(LToolPathTest, SeparatorConversionsKeepSlashPathsOnThisPlatform) {
    EXPECT_EQ(LTool_Path::ToUnixPath("/a/b/c.txt"), "/a/b/c.txt");
    EXPECT_EQ(LTool_Path::ToWindowPath("/a/b/c.txt"), "/a/b/c.txt");
    // The backslash is no separator here: it is part of a name and must survive.
    EXPECT_EQ(LTool_Path::ToUnixPath("a\\b"), "a\\b");
}

class LToolPathEngineTest : public lframe::test::EngineFixture {
protected:
    // The generic form has forward slashes, so the expected texts below can be built by appending
    // "/Art/a.png".
    std::string dataDir() const { return (root_.path() / "working" / "Assets").generic_string(); }
};

TEST_F(LToolPathEngineTest, AssetAndFullPathsConvertThroughTheAppDataDirectory) {
    EXPECT_EQ(LTool_Path::ToFullPath("Assets/Art/a.png"), dataDir() + "/Art/a.png");
    // The prefix matches in any case, and the result carries the data directory's own spelling.
    EXPECT_EQ(LTool_Path::ToFullPath("assets/Art/a.png"), dataDir() + "/Art/a.png");
    // A path outside "Assets" comes back unchanged, as does a full path outside the data directory
    // in the other direction.
    EXPECT_EQ(LTool_Path::ToFullPath("Readme.txt"), "Readme.txt");
    EXPECT_EQ(LTool_Path::ToAssetPath(dataDir() + "/Art/a.png"), "Assets/Art/a.png");
    EXPECT_EQ(LTool_Path::ToAssetPath("/elsewhere/a.png"), "/elsewhere/a.png");
    EXPECT_EQ(LTool_Path::ToAssetPath(LTool_Path::ToFullPath("Assets/x/y.txt")), "Assets/x/y.txt");
}

TEST_F(LToolPathEngineTest, CreatAssetPathMakesDirectoriesUnderTheDataDirectoryOnly) {
    // The last name has an extension and is taken for a file, so only its parents are made.
    // "Assets/Tables" below has none and becomes a directory itself.
    LTool_Path::CreatAssetPath("Assets/Art/Icons/a.png");
    EXPECT_TRUE(fs::is_directory(dataDir() + "/Art/Icons"));
    EXPECT_FALSE(fs::exists(dataDir() + "/Art/Icons/a.png"));
    LTool_Path::CreatAssetPath("Assets/Tables");
    EXPECT_TRUE(fs::is_directory(dataDir() + "/Tables"));

    LTool_Path::CreatAssetPath("Data/x");
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "path not limit Data/x"));
    // This is where "Data/x" would have landed, next to the Assets directory.
    EXPECT_FALSE(fs::exists(root_.path() / "working" / "Data"));
}

TEST_F(LToolPathEngineTest, TryCreatFullPathMakesTheDirectoryOfAFileOrTheDirectoryItself) {
    const std::string base = root_.str();
    LTool_Path::TryCreatFullPath(base + "/one/dir/file.txt");
    EXPECT_TRUE(fs::is_directory(base + "/one/dir"));
    EXPECT_FALSE(fs::exists(base + "/one/dir/file.txt"));
    LTool_Path::TryCreatFullPath(base + "/two/dir");
    EXPECT_TRUE(fs::is_directory(base + "/two/dir"));
    LTool_Path::TryCreatFullPath(base + "/two/dir");  // already there: left alone
    EXPECT_TRUE(fs::is_directory(base + "/two/dir"));

    // A regular file now holds the name that has to be a directory, so creating "inner" below it
    // must fail with LIOException.
    lframe::test::writeText(root_ / "blocker", "a file where a directory should go");
    EXPECT_THROW(LTool_Path::TryCreatFullPath(base + "/blocker/inner"), lframe::LIOException);
}

}  // namespace
}  // namespace lframe::test
