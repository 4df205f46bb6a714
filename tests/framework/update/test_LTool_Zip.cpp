// LTool_Zip: packing rules, unpacking as a frame task, progress and hostile archives.
#include "update/LTool_Zip.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "engine/frame/FrameTime.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

class Host : public engine::Behaviour {};

engine::FrameTask awaitTask(engine::FrameTask inner, bool* ended) {
    co_await std::move(inner);
    *ended = true;
}

/// Every regular file below `dir`, as '/'-separated paths relative to it, with its content.
std::map<std::string, std::string> treeOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(dir).generic_string()] = readText(entry.path());
    return files;
}

std::vector<std::string> entryNames(const fs::path& archive) {
    engine::ZipReader reader(archive);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < reader.entryCount(); ++i) names.push_back(reader.entryName(i));
    return names;
}

class LToolZipTest : public EngineFixture {
protected:
    LToolZipTest() : host_(engine::SceneObject::create("Host")->addComponent<Host>().get()) {}
    ~LToolZipTest() override { LTool_Zip::OnDecompress = nullptr; }

    /// Starts the unpack; returns whether it ended within `frames` frames, the workers
    /// finishing between frames.
    bool unpack(const std::string& archive, const std::string& target, int frames = 5) {
        ended_ = false;
        host_->startTask(awaitTask(LTool_Zip::Decompress(archive, target), &ended_));
        for (int i = 0; i < frames && !ended_; ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return ended_;
    }

    void makeSourceTree() {
        writeText(root_ / "src" / "a.txt", "alpha");
        writeText(root_ / "src" / "a.txt.meta", "unity leftovers");
        writeText(root_ / "src" / "Bundle" / "ui.b", std::string(20000, 'u'));
        writeText(root_ / "src" / "Bundle" / "Deep" / "héros 英雄.b", "hero");
        writeText(root_ / "src" / "Bundle" / "Deep" / "empty.txt", "");
    }

    Host* host_;
    bool ended_ = false;
};

TEST_F(LToolZipTest, PackAndUnpackRoundTrip) {
    makeSourceTree();
    const std::string archive = (root_ / "out" / "nested" / "File.zip").generic_string();
    const std::time_t before = std::time(nullptr);
    LTool_Zip::Compress((root_ / "src").generic_string(), archive);

    auto names = entryNames(archive);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"a.txt", "Bundle/ui.b", "Bundle/Deep/héros 英雄.b",
                                     "Bundle/Deep/empty.txt"}))
        << ".meta files stay out, names are relative to the root";

    // Deflated with the current local time on every entry, and UTF-8 names flagged as such.
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(z, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
        EXPECT_GE(st.mtime + 2, before) << st.name;
        EXPECT_LE(st.mtime, std::time(nullptr) + 2) << st.name;
        if (st.size > 0) {
            EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        }
        EXPECT_NE(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT), nullptr);
        EXPECT_STREQ(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT), st.name);
    }
    zip_discard(z);

    const fs::path target = root_ / "persistent" / "File";
    ASSERT_TRUE(unpack(archive, target.generic_string()));
    auto expected = treeOf(root_ / "src");
    expected.erase("a.txt.meta");
    EXPECT_EQ(treeOf(target), expected);
}

TEST_F(LToolZipTest, WorkersWriteWhileFramesRunAndTheTaskEndsAFrameAfterTheLastEntry) {
    makeSourceTree();
    const std::string archive = (root_ / "File.zip").generic_string();
    LTool_Zip::Compress((root_ / "src").generic_string() + "/", archive);
    const fs::path target = root_ / "out";
    std::vector<std::int64_t> progressFrames;
    LTool_Zip::OnDecompress = [&](float) { progressFrames.push_back(engine::Time::frameCount()); };
    host_->startTask(awaitTask(LTool_Zip::Decompress(archive, target.generic_string()), &ended_));
    EXPECT_FALSE(ended_) << "the frame that started it does not wait for the workers";
    std::int64_t endFrame = 0;
    for (int i = 0; i < 10 && !ended_; ++i) {
        engine_->workers().waitIdle();
        step(0.01);
        if (ended_) endFrame = engine::Time::frameCount();
    }
    ASSERT_TRUE(ended_);
    EXPECT_EQ(readText(target / "Bundle" / "Deep" / "héros 英雄.b"), "hero");
    ASSERT_EQ(progressFrames.size(), 4u);
    // The frame after the one that saw the workers finished; when they finished the last entry
    // while that frame was reporting it, the task learns so one frame later.
    EXPECT_GT(endFrame, progressFrames.back()) << "never in the frame of the last entry";
    EXPECT_LE(endFrame, progressFrames.back() + 2) << "one frame after the last entry";
}

TEST_F(LToolZipTest, UnpackingTwiceReplacesTheFiles) {
    makeSourceTree();
    const std::string archive = (root_ / "File.zip").generic_string();
    LTool_Zip::Compress((root_ / "src").generic_string(), archive);
    const fs::path target = root_ / "out";
    ASSERT_TRUE(unpack(archive, target.generic_string()));
    const auto first = treeOf(target);
    writeText(target / "a.txt", "edited by the player");
    writeText(target / "Bundle" / "ui.b", "short");
    // What an unpack killed halfway through leaves: a temporary file beside its entry.
    writeText(target / "Bundle" / ".ui.b.lftmp.00112233445566ff", "half");
    ASSERT_TRUE(unpack(archive, target.generic_string()));
    EXPECT_EQ(treeOf(target), first);
}

TEST_F(LToolZipTest, ProgressForFourEntries) {
    for (const char* name : {"1.txt", "2.txt", "d/3.txt", "d/4.txt"})
        writeText(root_ / "four" / name, name);
    const std::string archive = (root_ / "four.zip").generic_string();
    LTool_Zip::Compress((root_ / "four").generic_string(), archive);
    std::vector<float> progress;
    LTool_Zip::OnDecompress = [&progress](float p) { progress.push_back(p); };
    ASSERT_TRUE(unpack(archive, (root_ / "out").generic_string()));
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(LToolZipTest, ATreeWithNothingToPackGivesAnEmptyArchiveInPlaceOfTheOldOne) {
    writeText(root_ / "metaonly" / "a.txt.meta", "unity leftovers");
    const std::string archive = (root_ / "File.zip").generic_string();
    writeText(archive, "an archive of an earlier build");
    LTool_Zip::Compress((root_ / "metaonly").generic_string(), archive);
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_TRUE(entryNames(archive).empty());
    std::vector<float> progress;
    LTool_Zip::OnDecompress = [&progress](float p) { progress.push_back(p); };
    ASSERT_TRUE(unpack(archive, (root_ / "out").generic_string()));
    EXPECT_TRUE(fs::is_directory(root_ / "out"));
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(log_.count(engine::LogType::Error) + log_.count(engine::LogType::Exception), 0);
}

TEST_F(LToolZipTest, MissingArchiveWritesNothing) {
    const std::string missing = (root_ / "nothing.zip").generic_string();
    ASSERT_TRUE(unpack(missing, (root_ / "out").generic_string()));
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "sourceFile not found " + missing));
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(LToolZipTest, HostileEntriesAreSkippedAndDirectoryEntriesOnlyMakeDirectories) {
    const fs::path archive = root_ / "hostile.zip";
    const std::string absolute = (root_ / "abs.txt").generic_string();
    {
        int code = 0;
        zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        auto add = [z](const std::string& name, const char* text) {
            zip_source_t* src = zip_source_buffer(z, text, std::strlen(text), 0);
            ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
        };
        add("../up.txt", "evil");
        add("inside/../../up2.txt", "evil");
        add(absolute, "evil");
        add("ok/fine.txt", "fine");
        ASSERT_GE(zip_dir_add(z, "empty dir/", ZIP_FL_ENC_UTF_8), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    std::vector<float> progress;
    LTool_Zip::OnDecompress = [&progress](float p) { progress.push_back(p); };
    const fs::path target = root_ / "sandbox" / "File";
    ASSERT_TRUE(unpack(archive.generic_string(), target.generic_string()));

    EXPECT_EQ(treeOf(root_ / "sandbox"),
              (std::map<std::string, std::string>{{"File/ok/fine.txt", "fine"}}));
    EXPECT_TRUE(fs::is_directory(target / "empty dir"));
    EXPECT_FALSE(fs::exists(root_ / "abs.txt"));
    EXPECT_FALSE(fs::exists(root_ / "up2.txt"));
    EXPECT_EQ(progress.size(), 5u) << "skipped entries still count";
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 3);
}

TEST_F(LToolZipTest, EntryNamesTakeOffOnlyTheLeadingRoot) {
    struct Case {
        std::string file;
        std::string root;
        std::string entry;
    };
    const std::string cwd = fs::current_path().generic_string();
    const Case cases[] = {
        {"root/Bundle/a.b", "root", "Bundle/a.b"},
        {"root/Bundle/a.b", "root/", "Bundle/a.b"},
        {"/abs/root/x.txt", "/abs/root", "x.txt"},
        {"root/x/root/y.b", "root", "x/root/y.b"},
        // The file tools list full paths, whatever form the root was given in.
        {cwd + "/Build/File/Bundle/a.b", "Build/File", "Bundle/a.b"},
        {cwd + "/Build/File/a.b", "Build/./File/", "a.b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LTool_Zip::EntryName(c.file, c.root), c.entry) << c.file << " under " << c.root;
}

// A little-endian field of a zip header.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}
std::uint32_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}
void putLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

/// Writes an archive of (name, content) entries with libzip, deflated.
void writeArchive(const fs::path& path,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9),
                  0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

/// Where the central directory of a small archive (no comment, no zip64) starts.
std::size_t centralDirectory(const std::string& zip) {
    return le32(zip, zip.size() - 22 + 16);
}

TEST_F(LToolZipTest, AnEntryThatFailsLeavesTheOldFileWholeAndNoTemporaryFile) {
    writeText(root_ / "out" / "a.txt", "the old one");
    const fs::path archive = root_ / "damaged.zip";
    writeArchive(archive, {{"a.txt", std::string(200000, 'n') + "the new one"}});
    std::string bytes = readText(archive);
    const std::size_t data = 30 + le16(bytes, 26) + le16(bytes, 28);
    bytes[data + 40] ^= 0x55;  // inside the deflated data of the only entry
    writeText(archive, bytes);
    unpack(archive.generic_string(), (root_ / "out").generic_string());
    EXPECT_GT(log_.count(engine::LogType::Exception) + log_.count(engine::LogType::Error), 0);
    EXPECT_EQ(treeOf(root_ / "out"),
              (std::map<std::string, std::string>{{"a.txt", "the old one"}}));
}

TEST_F(LToolZipTest, AnEntryLongerThanItsHeaderSaysIsAnError) {
    // 64 KiB of zeros deflate to a few hundred bytes; the headers claim 100 bytes.
    const fs::path archive = root_ / "liar.zip";
    writeArchive(archive, {{"bomb.bin", std::string(64 * 1024, '\0')}});
    std::string bytes = readText(archive);
    putLe32(bytes, 22, 100);                            // local header: uncompressed size
    putLe32(bytes, centralDirectory(bytes) + 24, 100);  // central directory: the same
    writeText(archive, bytes);
    unpack(archive.generic_string(), (root_ / "out").generic_string());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "more than the 100 bytes"));
    EXPECT_FALSE(fs::exists(root_ / "out" / "bomb.bin"));
}

TEST_F(LToolZipTest, OverlappingEntriesRefuseTheWholeArchive) {
    // Two names for one stored piece of data: the trick behind archives that unpack to many
    // times their size. The second central entry is a copy of the first pointing at the same
    // local header.
    const fs::path archive = root_ / "overlap.zip";
    writeArchive(archive, {{"one.txt", "first"}, {"two.txt", "second"}});
    std::string bytes = readText(archive);
    const std::size_t cd = centralDirectory(bytes);
    const std::size_t second =
        cd + 46 + le16(bytes, cd + 28) + le16(bytes, cd + 30) + le16(bytes, cd + 32);
    ASSERT_EQ(le32(bytes, cd + 42), 0u);
    putLe32(bytes, second + 42, 0);  // two.txt now starts where one.txt does
    writeText(archive, bytes);
    writeText(root_ / "out" / "keep.txt", "untouched");
    unpack(archive.generic_string(), (root_ / "out").generic_string());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "overlap"));
    EXPECT_EQ(treeOf(root_ / "out"),
              (std::map<std::string, std::string>{{"keep.txt", "untouched"}}));
}

TEST_F(LToolZipTest, AnArchiveBeyondTheUnpackLimitIsRefusedBeforeAnythingIsWritten) {
    const fs::path archive = root_ / "big.zip";
    writeArchive(archive, {{"a.bin", std::string(800, 'a')}, {"b.bin", std::string(800, 'b')}});
    const auto limit = LTool_Zip::maxUnpackedSize;
    LTool_Zip::maxUnpackedSize = 1000;
    unpack(archive.generic_string(), (root_ / "out").generic_string());
    LTool_Zip::maxUnpackedSize = limit;
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "1600 bytes"));
    EXPECT_TRUE(fs::is_empty(root_ / "out"));
    ASSERT_TRUE(unpack(archive.generic_string(), (root_ / "out").generic_string()));
    EXPECT_EQ(treeOf(root_ / "out").size(), 2u);
}

TEST_F(LToolZipTest, DamagedArchiveStopsTheUnpackWithTheError) {
    writeText(root_ / "bad.zip", "PK\x03\x04 but not really a zip archive");
    unpack((root_ / "bad.zip").generic_string(), (root_ / "out").generic_string());
    bool reported = log_.containsFragment(engine::LogType::Error, "Cannot open") ||
                    log_.containsFragment(engine::LogType::Exception, "Cannot open");
    EXPECT_TRUE(reported) << "the ZipError reaches the engine, which logs it";
}

}  // namespace
}  // namespace lframe::test
