// LTool_File over real temporary trees: enumeration, copy rules, atomic writes that keep the old
// file on failure, byte-order marks and encodings, whole-file reads and MD5 digests.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/LogCapture.h"
#include "support/TempDir.h"
#include "tools/LTool.h"
#include "tools/LTool_File.h"

namespace lframe::test {
namespace {

using lframe::LFileInfo;
using lframe::LTool_File;
using lframe::test::readText;
using lframe::test::TempDir;
using lframe::test::writeText;
namespace fs = std::filesystem;

// Checks the file helpers against real files, reading the disk back with independent helpers
// wherever the exact bytes matter. The fixture lays out the same small source tree in a new
// temporary folder for each test and captures the log during it, so message counts start from
// zero. Listings are compared as sets because directory iteration has no fixed order; AsSet does
// this for returned paths and TreeOf for a whole folder. FileSizeLimit forces writes to fail
// partway, so the tests can check that a replaced file stays whole.
std::set<std::string> AsSet(const std::vector<std::string>& list) {
    return {list.begin(), list.end()};
}

// Every file below `dir`, as paths relative to it.
std::set<std::string> TreeOf(const fs::path& dir) {
    std::set<std::string> files;
    // A missing folder looks the same as an empty one here, since the iterator would throw. Tests
    // that care about the difference ask fs::exists as well.
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).generic_string());
    return files;
}

// GoogleTest builds a new fixture object per test, which gives each one an untouched source tree
// and an empty log.
class LToolFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(tmp_ / "src/a.json", "{}");
        // The upper-case extension makes a case-sensitive filter fail on ".meta".
        writeText(tmp_ / "src/B.META", "meta");
        writeText(tmp_ / "src/deep/er/c.lua", "return 1");
        writeText(tmp_ / "src/deep/d.txt", "text");
    }
    // Plain text joining keeps a trailing slash in rel, which matters because several copy calls
    // treat "out/" and "out" differently.
    std::string p(const std::string& rel) const { return tmp_.str() + "/" + rel; }

    TempDir tmp_;
    engine::LogCapture log_;
};

TEST_F(LToolFileTest, GetAllFilesTakesEveryDepthWithCaseInsensitiveExtensions) {
    std::vector<std::string> all;
    LTool_File::GetAllFiles(p("src"), all);
    EXPECT_EQ(AsSet(all), (std::set<std::string>{p("src/a.json"), p("src/B.META"),
                                                 p("src/deep/er/c.lua"), p("src/deep/d.txt")}));

    std::vector<std::string> meta;
    // The filter is written in lower case and must still find B.META, the one file with that
    // extension.
    LTool_File::GetAllFiles(p("src"), meta, {".meta"});
    EXPECT_EQ(meta, std::vector<std::string>{p("src/B.META")});

    std::vector<std::string> notMeta;
    // An extension may be given without its dot. The slash at the end of the root must not turn
    // into a double slash in the paths returned.
    LTool_File::GetAllFilesExcept(p("src/"), notMeta, {"meta", ".txt"});
    EXPECT_EQ(AsSet(notMeta), (std::set<std::string>{p("src/a.json"), p("src/deep/er/c.lua")}));

    std::vector<std::string> none;
    // A missing root gives no files and no message, unlike a missing source in CopyFile.
    LTool_File::GetAllFiles(p("missing"), none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log_.messages().empty());
}

TEST_F(LToolFileTest, EnumeratingTwiceAddsEachFileOnceAndWarnsPerDuplicate) {
    std::vector<std::string> paths{"kept-entry"};
    LTool_File::GetAllFiles(p("src"), paths);
    LTool_File::GetAllFiles(p("src"), paths);
    // One entry was there before and the first pass added four files. The second pass finds the
    // same four and adds none, but warns once for each.
    EXPECT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths.front(), "kept-entry");  // the list is filled, never cleared
    EXPECT_EQ(log_.count(engine::LogType::Warning), 4);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, p("src/a.json") + "is exist"));

    std::vector<LFileInfo> records;
    LTool_File::GetAllFilesExcept(p("src"), records, {".meta"});
    LTool_File::GetAllFilesExcept(p("src"), records, {".meta"});
    ASSERT_EQ(records.size(), 3u);
    // The count runs on from above: 4 path warnings plus 3 for the records repeated by the second
    // call. B.META is excluded and so adds none.
    EXPECT_EQ(log_.count(engine::LogType::Warning), 7);
    std::set<std::string> names;
    for (const LFileInfo& r : records) names.insert(r.Name());
    EXPECT_EQ(names, (std::set<std::string>{"a.json", "c.lua", "d.txt"}));
}

TEST_F(LToolFileTest, CopyFileKeepsTheNameForFolderDestinationsAndWarnsOnMissingSource) {
    // The three calls show how a destination is read: a trailing slash means a folder, the true
    // flag makes a folder of a path without one, and otherwise the last part is the new file name.
    // Missing folders are made on the way.
    LTool_File::CopyFile(p("src/a.json"), p("out/"));
    LTool_File::CopyFile(p("src/a.json"), p("out/inner"), true);
    LTool_File::CopyFile(p("src/deep/d.txt"), p("out/renamed.txt"));
    EXPECT_EQ(TreeOf(tmp_ / "out"),
              (std::set<std::string>{"a.json", "inner/a.json", "renamed.txt"}));

    // The old content is longer than the new, so a copy that failed to truncate would leave its
    // tail behind.
    writeText(tmp_ / "out/renamed.txt", "old and longer content");
    LTool_File::CopyFile(p("src/deep/d.txt"), p("out/renamed.txt"));
    EXPECT_EQ(readText(tmp_ / "out/renamed.txt"), "text");

    LTool_File::CopyFile(p("src/none.txt"), p("out/"));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "file not found " + p("src/none.txt")));
}

TEST_F(LToolFileTest, CopyAllFilesIntoTheDestinationOrAChildNamedAfterTheSource) {
    // With false the files go straight into the destination, with their paths relative to the
    // source kept.
    LTool_File::CopyAllFiles(p("src"), p("flat"), false);
    EXPECT_EQ(TreeOf(tmp_ / "flat"),
              (std::set<std::string>{"a.json", "B.META", "deep/er/c.lua", "deep/d.txt"}));

    writeText(tmp_ / "child/src/stale.txt", "from an earlier copy");
    // With true they go into a child named after the source, "child/src", and the slash after
    // "src/" doesn't change that name. The child is emptied first, so the stale file goes, and the
    // filter lets just .lua and .json through.
    LTool_File::CopyAllFiles(p("src/"), p("child"), true, {".lua", ".json"});
    EXPECT_EQ(TreeOf(tmp_ / "child"), (std::set<std::string>{"src/a.json", "src/deep/er/c.lua"}));

    // The old child copy goes even when the source is missing.
    LTool_File::CopyAllFiles(p("nothing/src"), p("child"), true);
    EXPECT_FALSE(fs::exists(tmp_ / "child/src"));

    // A dotted source name: the folder the copy goes into is the one emptied, and a sibling named
    // after the name without its "extension" is left alone.
    writeText(tmp_ / "lib.v2/x.txt", "new");
    writeText(tmp_ / "dotted/lib.v2/stale.txt", "old");
    writeText(tmp_ / "dotted/lib/keep.txt", "unrelated");
    LTool_File::CopyAllFiles(p("lib.v2"), p("dotted"), true);
    EXPECT_EQ(TreeOf(tmp_ / "dotted"), (std::set<std::string>{"lib.v2/x.txt", "lib/keep.txt"}));
}

TEST_F(LToolFileTest, CopyAllFilesReplacesOnlyTheLeadingRootText) {
    // The source root's text comes back inside the tree; only its leading occurrence is the root.
    const std::string root = p("rep");
    // Call the root R: the file is R/xR/f.txt, and its relative path must come out as xR/f.txt.
    // Removing every occurrence of R would give x/f.txt instead.
    writeText(root + "/x" + root + "/f.txt", "nested");
    LTool_File::CopyAllFiles(root, p("rep-out"), false);
    EXPECT_EQ(TreeOf(tmp_ / "rep-out"), (std::set<std::string>{"x" + root + "/f.txt"}));
}

TEST_F(LToolFileTest, CopyAllFilesExceptChoosesTheChildModeByTheTrailingSlash) {
    writeText(tmp_ / "out/src/stale.txt", "old");
    // The slash after "out" selects the child mode: the files land in out/src, which is emptied of
    // its old content first.
    LTool_File::CopyAllFilesExcept(p("src"), p("out/"), {".meta"});
    EXPECT_EQ(TreeOf(tmp_ / "out"),
              (std::set<std::string>{"src/a.json", "src/deep/er/c.lua", "src/deep/d.txt"}));

    // Without the slash the files go directly into the folder, and no "src" level appears.
    LTool_File::CopyAllFilesExcept(p("src"), p("direct"), {".meta", ".txt"});
    EXPECT_EQ(TreeOf(tmp_ / "direct"), (std::set<std::string>{"a.json", "deep/er/c.lua"}));

    // With no source to copy, not even the destination folder may appear.
    LTool_File::CopyAllFilesExcept(p("missing"), p("never/"));
    EXPECT_FALSE(fs::exists(tmp_ / "never"));
}

TEST_F(LToolFileTest, CreateFileWritesBytesAndRefusesNone) {
    const LTool_File::Bytes bytes{0x00, 0xFF, 0x10};
    EXPECT_TRUE(LTool_File::CreateFile(p("made/deep/f.bin"), bytes));
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    EXPECT_EQ(readText(tmp_ / "made/deep/f.bin"), std::string("\x00\xFF\x10", 3));

    EXPECT_FALSE(LTool_File::CreateFile(p("empty/f.bin"), LTool_File::Bytes{}));
    EXPECT_FALSE(LTool_File::CreateFile(p("empty/g.bin"), nullptr));
    EXPECT_EQ(log_.count(engine::LogType::Error, "bytes Error " + p("empty/f.bin")), 1);
    EXPECT_EQ(log_.count(engine::LogType::Error, "bytes Error " + p("empty/g.bin")), 1);
    // Empty and null content are refused before the parent folder is made, so a failed call leaves
    // no trace on disk.
    EXPECT_FALSE(fs::exists(tmp_ / "empty"));
}

// The file-size limit makes every write past it fail, for root too: a stand-in for a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Going past the limit raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes the write return an error instead, and this has to happen before the limit is
        // lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Just the soft limit is lowered; the hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The order is the reverse of the constructor's: the limit goes back first, so there is no
    // moment when the low limit meets the old signal action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(LToolFileTest, FailedReplaceLeavesTheOldFileWholeAndNoTemporaryBehind) {
    const std::string target = p("keep/table.json");
    LTool_File::WriteAllText(target, "old content");
    // These are the raw bytes with the byte-order mark included, so the later comparison also
    // notices damage to the mark.
    const std::string before = readText(target);
    {
        // The limit holds for the whole process, so it is kept to this block and lifted before the
        // test writes further files.
        FileSizeLimit limit(1024);
        // 65536 characters against a limit of 1024 bytes: the write starts and then breaks off,
        // the case in which writing straight over the target would already have destroyed the old
        // text.
        EXPECT_THROW(LTool_File::WriteAllText(target, std::string(64 * 1024, 'n')),
                     lframe::LIOException);
        EXPECT_THROW(LTool_File::CreateFile(target, LTool_File::Bytes(64 * 1024, 7)),
                     lframe::LIOException);
    }
    EXPECT_EQ(readText(target), before);
    // A temporary file left next to the target would show up as a second entry.
    EXPECT_EQ(TreeOf(tmp_ / "keep"), std::set<std::string>{"table.json"});

    // A directory in the way fails the same way and stays as it was.
    writeText(tmp_ / "dir.json/inside.txt", "x");
    EXPECT_THROW(LTool_File::CreateFile(p("dir.json"), LTool_File::Bytes{1}), lframe::LIOException);
    // Comparing everything under the temporary root also reveals leftovers placed outside the
    // target's own folder.
    EXPECT_EQ(TreeOf(tmp_.path()),
              (std::set<std::string>{"dir.json/inside.txt", "keep/table.json", "src/a.json",
                                     "src/B.META", "src/deep/d.txt", "src/deep/er/c.lua"}));
}

TEST_F(LToolFileTest, WriteAllTextWritesTheUtf8MarkAndReadAllTextDropsIt) {
    const std::string text = "名前 = \"Thistle\"\n";
    LTool_File::WriteAllText(p("t/a.txt"), text);
    // The mark is three extra bytes at the front on disk; ReadAllText takes them off again, so
    // callers get back just what they wrote.
    EXPECT_EQ(readText(tmp_ / "t/a.txt"), "\xEF\xBB\xBF" + text);
    EXPECT_EQ(LTool_File::ReadAllText(p("t/a.txt")), text);
    LTool_File::WriteAllText(p("t/a.txt"), "short");  // replacing a longer file leaves no tail
    EXPECT_EQ(LTool_File::ReadAllText(p("t/a.txt")), "short");
    // A missing file reads as empty text, so callers who must tell the two apart have to ask
    // Exists first.
    EXPECT_EQ(LTool_File::ReadAllText(p("t/missing.txt")), "");
}

TEST_F(LToolFileTest, ReadAllTextDecodesEveryByteOrderMark) {
    // "Aé€😀" in each encoding, with its mark.
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8. The last lies beyond U+FFFF, so in
    // UTF-16 it is a surrogate pair, D83D DE00.
    const std::string expected = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // Lengths are explicit because the texts contain zero bytes: UTF-16 has a 2-byte mark and five
    // units, 12 bytes, and UTF-32 has a 4-byte mark and four characters, 20 bytes. The literals
    // are split before A, which would otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"plain UTF-8", expected},
        {"UTF-8", "\xEF\xBB\xBF" + expected},
        {"UTF-16LE", std::string("\xFF\xFE"
                                 "A\x00\xE9\x00\xAC\x20\x3D\xD8\x00\xDE",
                                 12)},
        {"UTF-16BE", std::string("\xFE\xFF"
                                 "\x00"
                                 "A\x00\xE9\x20\xAC\xD8\x3D\xDE\x00",
                                 12)},
        {"UTF-32LE", std::string("\xFF\xFE\x00\x00"
                                 "A\x00\x00\x00\xE9\x00\x00\x00\xAC\x20\x00\x00\x00\xF6\x01\x00",
                                 20)},
        {"UTF-32BE", std::string("\x00\x00\xFE\xFF\x00\x00\x00"
                                 "A\x00\x00\x00\xE9\x00\x00\x20\xAC\x00\x01\xF6\x00",
                                 20)},
    };
    for (const Case& c : cases) {
        writeText(tmp_ / "enc.txt", c.bytes);
        // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so a reader has to
        // test the longer one first or it decodes that case wrongly.
        EXPECT_EQ(LTool_File::ReadAllText(p("enc.txt")), expected) << c.name;
    }
    // Without a mark the named encoding is used; a mark still wins over it.
    writeText(tmp_ / "latin1.txt", "caf\xE9");
    // A lone E9 is no valid UTF-8 but stands for é in ISO-8859-1, so the result shows that the
    // named encoding was used.
    EXPECT_EQ(LTool_File::ReadAllText(p("latin1.txt"), "ISO-8859-1"), "caf\xC3\xA9");
    // enc.txt still holds the last row of the table, UTF-32BE, so this check relies on having run
    // after the loop.
    EXPECT_EQ(LTool_File::ReadAllText(p("enc.txt"), "ISO-8859-1"), expected);
    EXPECT_THROW((void)LTool_File::ReadAllText(p("latin1.txt"), "NO-SUCH-ENCODING"),
                 lframe::LEncodingException);
}

TEST_F(LToolFileTest, ConvertEncodingRewritesInPlaceOrIntoANewFile) {
    LTool_File::WriteAllText(p("c/src.txt"), "caf\xC3\xA9");
    LTool_File::ConvertEncoding(p("c/src.txt"), "UTF-16LE", p("c/out/dest.txt"));
    // Four characters at two bytes make 8: the UTF-8 mark of the source isn't carried over and no
    // UTF-16 mark is written.
    EXPECT_EQ(readText(tmp_ / "c/out/dest.txt"), std::string("c\0a\0f\0\xE9\0", 8));
    // With no mark in the file, the reader has to be told the encoding.
    EXPECT_EQ(LTool_File::ReadAllText(p("c/out/dest.txt"), "UTF-16LE"), "caf\xC3\xA9");

    // Without a destination the source file itself is rewritten. It shrinks to four bytes, as é
    // becomes the single byte E9 and the mark goes.
    LTool_File::ConvertEncoding(p("c/src.txt"), "ISO-8859-1");
    EXPECT_EQ(readText(tmp_ / "c/src.txt"), "caf\xE9");

    // A missing source is passed over without an exception and without creating the destination.
    LTool_File::ConvertEncoding(p("c/none.txt"), "UTF-16LE", p("c/never.txt"));
    EXPECT_FALSE(fs::exists(tmp_ / "c/never.txt"));
    // Text that the target cannot hold is an error, not a silently damaged file.
    LTool_File::WriteAllText(p("c/euro.txt"), "\xE2\x82\xAC");
    EXPECT_THROW(LTool_File::ConvertEncoding(p("c/euro.txt"), "ISO-8859-1"),
                 lframe::LEncodingException);
    // The conversion has to fail before the file is replaced, so the euro sign is still there to
    // read.
    EXPECT_EQ(LTool_File::ReadAllText(p("c/euro.txt")), "\xE2\x82\xAC");
}

TEST_F(LToolFileTest, ReadFileBytesByRecordThrowsAndByPathLogsAndGivesNone) {
    const LFileInfo table(p("src/a.json"));
    EXPECT_EQ(LTool_File::ReadFileBytes(table), (LTool_File::Bytes{'{', '}'}));
    EXPECT_THROW((void)LTool_File::ReadFileBytes(LFileInfo(p("src/none"))),
                 lframe::LFileNotFoundException);

    EXPECT_EQ(LTool_File::ReadFileBytes(p("src/a.json")), (LTool_File::Bytes{'{', '}'}));
    // The overload taking a path logs the failure and returns no value, where the one taking a
    // record throws. Callers must pick the form whose failure they handle.
    EXPECT_EQ(LTool_File::ReadFileBytes(p("src/none")), std::nullopt);
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Error, "ReadFileBytes Exception: file not found"));

    LTool_File::WriteFileBytes(LFileInfo(p("src/a.json")), LTool_File::Bytes{'x'});
    EXPECT_EQ(readText(tmp_ / "src/a.json"), "x");
    // This writer does not make missing parent folders, unlike CreateFile, so the folder has to
    // exist beforehand.
    EXPECT_THROW(LTool_File::WriteFileBytes(LFileInfo(p("no/dir/f")), LTool_File::Bytes{'x'}),
                 lframe::LIOException);

    // Failure to open is reported by a null result, so callers have to test it before reading.
    EXPECT_EQ(LTool_File::GetFileStream(p("src/none")), nullptr);
    auto stream = LTool_File::GetFileStream(p("src/deep/d.txt"));
    ASSERT_NE(stream, nullptr);
    std::string line;
    std::getline(*stream, line);
    EXPECT_EQ(line, "text");
}

TEST_F(LToolFileTest, RenameDeleteAndExists) {
    writeText(tmp_ / "r/dest.txt", "old");
    // An existing destination is replaced rather than treated as an error, and the source name is
    // gone afterwards.
    LTool_File::RenameFile(p("src/deep/d.txt"), p("r/dest.txt"));
    EXPECT_EQ(readText(tmp_ / "r/dest.txt"), "text");
    EXPECT_FALSE(LTool_File::Exists(p("src/deep/d.txt")));
    // The source was moved away above, so this second attempt logs a warning and does not throw.
    LTool_File::RenameFile(p("src/deep/d.txt"), p("r/other.txt"));
    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning, "srcFile not found " + p("src/deep/d.txt")));

    EXPECT_TRUE(LTool_File::Exists(p("r/dest.txt")));
    EXPECT_FALSE(LTool_File::Exists(p("r")));  // a directory is no file
    LTool_File::DeleteFile(p("r/dest.txt"));
    LTool_File::DeleteFile(p("r/dest.txt"));  // already gone: no error
    EXPECT_FALSE(LTool_File::Exists(p("r/dest.txt")));

    // The last part of the path is taken as a file name, and the folders leading to it are made.
    LTool_File::CreateFilePath(p("made/for/file.txt"));
    EXPECT_TRUE(fs::is_directory(tmp_ / "made/for"));
    LTool_File::CreateFilePath("bare-name.txt");  // nothing to make
}

TEST_F(LToolFileTest, GetFileMD5MatchesKnownDigests) {
    writeText(tmp_ / "empty.bin", "");
    writeText(tmp_ / "fox.txt", "The quick brown fox jumps over the lazy dog");
    // An empty file has a real digest, which keeps it apart from the empty text returned below
    // when a file cannot be read.
    EXPECT_EQ(LTool_File::GetFileMD5(p("empty.bin")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(LTool_File::GetFileMD5(p("fox.txt")), "9E107D9D372BB6826BD81D3542A419D6");
    // Larger than one read piece, so the digest has to carry across pieces; two threads at once
    // must not share a digest state.
    std::string big(3 * 1024 * 1024 + 17, 'a');
    // The step of 4093 is no power of two, so the changed bytes fall at shifting offsets and their
    // values vary. Pieces therefore differ, and reading one twice or out of order would change the
    // digest.
    for (std::size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>(i);
    writeText(tmp_ / "big.bin", big);
    const std::string expected = lframe::LTool::StringToMD5Hash32(big);
    std::string left, right;
    // Each thread writes a string of its own, and neither string is read until both joins are
    // done.
    std::thread a([&] { left = LTool_File::GetFileMD5(p("big.bin")); });
    std::thread b([&] { right = LTool_File::GetFileMD5(p("big.bin")); });
    a.join();
    b.join();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);

    EXPECT_EQ(LTool_File::GetFileMD5(p("missing.bin")), "");
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error,
                                      "read md5 file error : " + p("missing.bin") + " e: "));
    // Opening a directory may succeed on some systems and fail on the first read, so errors while
    // reading must give empty text just as errors while opening do.
    EXPECT_EQ(LTool_File::GetFileMD5(p("src")), "");  // a directory cannot be read
}

}  // namespace
}  // namespace lframe::test
