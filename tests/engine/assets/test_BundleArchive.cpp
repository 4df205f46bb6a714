// Reading entries of a bundle's archive: stored and deflated entries, read past libzip, give
// the same bytes libzip would, and damage in either fails that entry's read alone.
#include "engine/assets/detail/BundleArchive.h"

#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "engine/data/ZipArchive.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

// Builds small archives in a temporary directory and reads their entries back by name through
// BundleArchive. The usual path is sampleEntries for the contents, writeArchive for the file, then
// open and read; one test writes its archive with libzip itself to get another compression method.
// The damage tests change bytes on disk while no archive is open, whereas the truncation test has
// to open first and cut afterwards. A failed read is expected to return false, and where the
// output starts out empty it must still be empty. Each test has its own TempDir, so none sees
// another's files.
struct Entry {
    std::string name;
    std::string content;
    int level;  // 0: stored
};

std::vector<Entry> sampleEntries() {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string noise(300000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string text;
    // Comes to 208890 bytes: 88890 digits plus six other characters on each of the 20000 lines.
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
    // The order matters to the damage test: it takes the noise as entries[2], and it needs the
    // deflated copy of the text to come before the stored one.
    return {{"index.json", R"({"bundle": "x"})", 6},
            {"assets/empty.txt", "", 6},
            {"assets/noise.bin", noise, 0},
            {"assets/text.txt", text, 6},
            {"assets/stored.txt", text, 0}};
}

std::filesystem::path writeArchive(const TempDir& dir, const std::vector<Entry>& entries) {
    const auto path = dir / "bundle.b";
    engine::ZipWriter writer(path);
    for (const Entry& e : entries) writer.addBytes(e.name, e.content, std::time(nullptr), e.level);
    writer.close();
    return path;
}

TEST(BundleArchive, ReadsStoredAndDeflatedEntriesIntoEitherBuffer) {
    TempDir dir;
    const auto entries = sampleEntries();
    std::string error;
    auto archive = engine::detail::BundleArchive::open(writeArchive(dir, entries), error);
    ASSERT_TRUE(archive) << error;
    for (const Entry& e : entries) {
        std::string text;
        ASSERT_TRUE(archive->read(e.name, text, error)) << e.name << ": " << error;
        EXPECT_EQ(text, e.content) << e.name;
        // Starting with three bytes shows that a read replaces the buffer instead of appending.
        // For the empty entry the result must be empty, not 1, 2, 3.
        std::vector<unsigned char> bytes{1, 2, 3};
        ASSERT_TRUE(archive->read(e.name, bytes, error)) << e.name << ": " << error;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), e.content) << e.name;
    }
    std::string out = "kept?";
    EXPECT_FALSE(archive->read("assets/none.txt", out, error));
    EXPECT_EQ(error, "the archive has no entry assets/none.txt");
}

TEST(BundleArchive, DamageInAStoredOrDeflatedEntryFailsThatEntryAlone) {
    TempDir dir;
    const auto entries = sampleEntries();
    const auto path = writeArchive(dir, entries);
    std::string bytes = readText(path);
    // Inside the stored text (its lines as they are) and inside the deflated noise-free text's
    // stream (found past the stored copy: the deflated entry comes first in the file).
    const std::size_t stored = bytes.rfind("line 10000\n");
    ASSERT_NE(stored, std::string::npos);
    // Skipping the five characters of "line " turns 10000 into 90000. The length stays the same,
    // so only a check of the content can notice.
    bytes[stored + 5] = '9';
    // The first match is the name in the entry's own header, directly ahead of its data; the
    // archive's directory repeats the names at the end of the file.
    const std::size_t deflatedEntry = bytes.find("assets/text.txt");
    ASSERT_NE(deflatedEntry, std::string::npos);
    // 15 is the length of the name, and 2000 more bytes land well inside the compressed stream.
    // The xor flips two bits, so the byte is sure to change.
    bytes[deflatedEntry + 15 + 2000] ^= 0x21;
    // No byte was added or removed, so the directory's offsets still hold and the open below
    // succeeds.
    writeText(path, bytes);

    std::string error;
    auto archive = engine::detail::BundleArchive::open(path, error);
    ASSERT_TRUE(archive) << error;
    for (const char* damaged : {"assets/stored.txt", "assets/text.txt"}) {
        std::vector<unsigned char> out;
        EXPECT_FALSE(archive->read(damaged, out, error)) << damaged;
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(error.starts_with(std::string("entry ") + damaged + ": ")) << error;
    }
    std::string noise;
    ASSERT_TRUE(archive->read("assets/noise.bin", noise, error)) << error;
    EXPECT_EQ(noise, entries[2].content);
}

TEST(BundleArchive, AnEntryWhoseBytesTheFileLacksFailsItsRead) {
    TempDir dir;
    const auto path = writeArchive(
        dir, {{"a.bin", std::string(50000, 'a'), 0}, {"b.bin", std::string(50000, 'b'), 0}});
    std::string error;
    // Has to come before the cut: a zip's directory sits at the end of the file, and without it
    // the archive could not be opened.
    auto archive = engine::detail::BundleArchive::open(path, error);
    ASSERT_TRUE(archive) << error;
    // The open archive keeps reading the file it opened: cut short in place, its entries'
    // bytes are gone.
    std::filesystem::resize_file(path, 30000);
    std::string out;
    // b.bin's data starts beyond the 50000 stored bytes of a.bin, so nothing of it is left in a
    // file of 30000.
    EXPECT_FALSE(archive->read("b.bin", out, error));
    EXPECT_TRUE(out.empty());
}

TEST(BundleArchive, OtherMethodsAreReadAndCheckedByLibzip) {
    // The 1 asks about compressing, which this test needs in order to write its own entry.
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1) == 0)
        GTEST_SKIP() << "this libzip has no bzip2";
    TempDir dir;
    const auto path = dir / "other.b";
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "row " + std::to_string(i) + "\n";
    {
        int code = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it, so text must stay alive and unchanged until zip_close has read it.
        zip_source_t* source = zip_source_buffer(z, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(z, "packed.txt", source, 0);
        ASSERT_GE(index, 0);
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_BZIP2, 9),
                  0);
        // The entry is compressed and written only here; the calls before it merely queue the
        // work.
        ASSERT_EQ(zip_close(z), 0);
    }
    std::string error;
    {
        // This archive is gone at the end of the block, before the file is rewritten below.
        auto archive = engine::detail::BundleArchive::open(path, error);
        ASSERT_TRUE(archive) << error;
        std::vector<unsigned char> out;
        ASSERT_TRUE(archive->read("packed.txt", out, error)) << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), text);
    }
    // Damage inside the bzip2 stream fails the read, by libzip's own check.
    std::string bytes = readText(path);
    // 10 is the length of "packed.txt"; 200 bytes further on lies the compressed data. One flipped
    // bit is enough.
    bytes[bytes.find("packed.txt") + 10 + 200] ^= 0x10;
    writeText(path, bytes);
    auto archive = engine::detail::BundleArchive::open(path, error);
    ASSERT_TRUE(archive) << error;
    std::vector<unsigned char> out;
    EXPECT_FALSE(archive->read("packed.txt", out, error));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lframe::test
