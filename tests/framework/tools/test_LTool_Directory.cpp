// LTool_Directory on real temporary trees: creation, emptying, deletion and the one-pass prune.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "tools/LIOException.h"
#include "tools/LTool_Directory.h"

namespace lframe::test {
namespace {

using lframe::LTool_Directory;
using lframe::test::TempDir;
using lframe::test::writeText;
namespace fs = std::filesystem;

// Runs the directory helpers on real trees and inspects the disk after the calls. Each test works
// inside a TempDir of its own, so no test sees another's files. Failures that matter to callers
// are expected as exceptions, while deleting something already absent has to pass quietly.
TEST(LToolDirectoryTest, CreateAndCreateEmpty) {
    TempDir tmp;
    LTool_Directory::CreateDirectory(tmp.str() + "/a/b/c");
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
    writeText(tmp / "a/b/c/f.txt", "x");
    LTool_Directory::CreateDirectory(tmp.str() + "/a/b/c");  // existing: content stays
    EXPECT_TRUE(fs::exists(tmp / "a/b/c/f.txt"));

    // The folder itself remains but its whole subtree goes, including the nested b/c. A folder
    // that doesn't exist yet is simply made, as the next call shows.
    LTool_Directory::CreateEmptyDirectory(tmp.str() + "/a");
    EXPECT_TRUE(fs::is_directory(tmp / "a"));
    EXPECT_TRUE(fs::is_empty(tmp / "a"));
    LTool_Directory::CreateEmptyDirectory(tmp.str() + "/fresh");
    EXPECT_TRUE(fs::is_directory(tmp / "fresh"));

    writeText(tmp / "file", "x");
    // A regular file stands where a parent folder is needed, so creation cannot succeed and has to
    // throw.
    EXPECT_THROW(LTool_Directory::CreateDirectory(tmp.str() + "/file/sub"), lframe::LIOException);
}

TEST(LToolDirectoryTest, DeleteDirectoryRecursiveOrOnlyWhenEmpty) {
    TempDir tmp;
    writeText(tmp / "full/x/f.txt", "x");
    fs::create_directories(tmp / "empty");
    // Without the recursive flag a folder with content is refused before anything in it is
    // touched, as the file check below confirms.
    EXPECT_THROW(LTool_Directory::DeleteDirectory(tmp.str() + "/full", false),
                 lframe::LIOException);
    EXPECT_TRUE(fs::exists(tmp / "full/x/f.txt"));
    LTool_Directory::DeleteDirectory(tmp.str() + "/empty", false);
    LTool_Directory::DeleteDirectory(tmp.str() + "/full", true);
    // A missing folder is no error, even without the recursive flag.
    LTool_Directory::DeleteDirectory(tmp.str() + "/missing", false);
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(LToolDirectoryTest, RemoveEmptyDirectoryMakesOnePassAndKeepsTheTop) {
    TempDir tmp;
    const fs::path top = tmp / "store";
    fs::create_directories(top / "leaf");
    fs::create_directories(top / "outer/inner");  // outer holds only an empty directory
    // One file is enough to keep this folder, although its empty subfolder goes.
    writeText(top / "kept/f.txt", "x");
    fs::create_directories(top / "kept/empty");

    LTool_Directory::RemoveEmptyDirectory(top.string());
    EXPECT_FALSE(fs::exists(top / "leaf"));
    EXPECT_FALSE(fs::exists(top / "outer/inner"));
    EXPECT_TRUE(fs::exists(top / "outer"));  // it was visited before its child went
    EXPECT_FALSE(fs::exists(top / "kept/empty"));
    EXPECT_TRUE(fs::exists(top / "kept/f.txt"));

    LTool_Directory::RemoveEmptyDirectory(top.string());  // the next pass takes outer
    EXPECT_FALSE(fs::exists(top / "outer"));

    // With its last child gone the top is empty itself, the one case in which a prune could take
    // it.
    fs::remove_all(top / "kept");
    LTool_Directory::RemoveEmptyDirectory(top.string());
    EXPECT_TRUE(fs::is_directory(top));  // never the top itself

    // Unlike DeleteDirectory, the prune needs its top folder to exist.
    EXPECT_THROW(LTool_Directory::RemoveEmptyDirectory((tmp / "missing").string()),
                 lframe::LDirectoryNotFoundException);
}

}  // namespace
}  // namespace lframe::test
