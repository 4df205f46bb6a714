// engine::ZipWriter / ZipReader round trips, checked against libzip's own view of the archive.
#include "engine/data/ZipArchive.h"

#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "support/TempDir.h"

namespace lframe::test {
namespace {

// Writes archives with ZipWriter, reads them back with ZipReader, and looks at the same file
// through libzip where the reader's own word is not enough, as for the compression method, the
// packed size and the name's encoding flag. An archive is there to read once close() has
// succeeded, so the writers sit in inner scopes that end before a reader opens the file. This
// helper collects an entry by reading until a read returns 0; the small default chunk of 7 bytes
// makes a single entry cross many read calls.
std::string readEntry(engine::ZipReader& reader, std::size_t index, std::size_t chunk = 7) {
    auto entry = reader.openEntry(index);
    std::string out;
    std::vector<char> buffer(chunk);
    while (auto n = entry.read(buffer.data(), buffer.size())) out.append(buffer.data(), n);
    return out;
}

// st also has a name pointer that belongs to the archive, which is closed before this is returned.
// Use the numeric fields alone.
struct StatOf {
    zip_stat_t st;
    bool utf8Flag;
};

StatOf statEntry(const std::filesystem::path& archive, const std::string& name) {
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    EXPECT_NE(z, nullptr);
    StatOf out{};
    zip_stat_init(&out.st);
    // A raw lookup compares the stored bytes, so the entry is found whether or not its UTF-8 flag
    // is set, and the flag can be tested on its own below.
    zip_int64_t index = zip_name_locate(z, name.c_str(), ZIP_FL_ENC_RAW);
    EXPECT_GE(index, 0) << name;
    zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &out.st);
    // Read strictly, a name is only UTF-8 when the archive says so.
    const char* strict = zip_get_name(z, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_STRICT);
    // Without the flag, strict reading takes the bytes as CP437 and converts them, so a non-ASCII
    // name comes out different. A plain ASCII name matches either way and proves nothing about the
    // flag.
    out.utf8Flag = strict != nullptr && name == strict;
    // Closes the archive without writing anything back.
    zip_discard(z);
    return out;
}

TEST(ZipArchive, RoundTripKeepsNamesContentsTimesAndLevels) {
    TempDir dir;
    // 100003 bytes in total. The different tail shows a cut at the end that a run of equal letters
    // would hide.
    writeText(dir / "src.bin", std::string(100000, 'a') + "end");
    // An hour in the past, so an entry stamped with the current time falls far outside the 2
    // second tolerance.
    const std::time_t when = std::time(nullptr) - 3600;
    auto archive = dir / "out.zip";
    {
        engine::ZipWriter writer(archive);
        writer.addFile("Bundle/Deep/大きい.b", dir / "src.bin", when, 6, 4096);
        writer.addBytes("stored.txt", std::string(5000, 'z'), when, 0);
        writer.addBytes("empty.txt", "", when, 6);
        writer.addDirectory("Folder/", when);
        writer.close();
    }
    engine::ZipReader reader(archive);
    ASSERT_EQ(reader.entryCount(), 4u);
    EXPECT_EQ(reader.entryName(0), "Bundle/Deep/大きい.b");
    EXPECT_EQ(readEntry(reader, 0), std::string(100000, 'a') + "end");
    EXPECT_EQ(reader.entrySize(0), 100003u);
    EXPECT_EQ(readEntry(reader, 1), std::string(5000, 'z'));
    EXPECT_EQ(readEntry(reader, 2), "");
    EXPECT_TRUE(reader.isDirectory(3));
    EXPECT_FALSE(reader.isDirectory(0));

    auto deflated = statEntry(archive, "Bundle/Deep/大きい.b");
    EXPECT_EQ(deflated.st.comp_method, ZIP_CM_DEFLATE);
    // The long run shrinks to a tiny fraction of its 100003 bytes, so the bound fails if the data
    // is merely wrapped as deflate without being compressed.
    EXPECT_LT(deflated.st.comp_size, 2000u);
    EXPECT_TRUE(deflated.utf8Flag) << "non-ASCII names must carry the UTF-8 flag";
    EXPECT_LE(std::abs(static_cast<long>(deflated.st.mtime - when)), 2L)
        << "DOS times have 2 s steps";
    EXPECT_EQ(statEntry(archive, "stored.txt").st.comp_method, ZIP_CM_STORE);
}

TEST(ZipArchive, ManyEntriesDeflatedAheadKeepTheirOrderAndIncompressiblePartsStayAsTheyAre) {
    TempDir dir;
    std::mt19937_64 random(7);
    // 96 KiB of noise that cannot shrink, followed by 32 KiB that nearly vanishes, in one entry.
    // The fixed seed gives the same bytes on each run.
    std::string noise(96 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string mixed = noise + std::string(32 * 1024, 't');
    auto archive = dir / "many.zip";
    {
        engine::ZipWriter writer(archive);
        writer.addBytes("mixed.bin", mixed, std::time(nullptr), 6);
        for (int i = 0; i < 300; ++i)
            writer.addBytes("n/" + std::to_string(i) + ".txt", "entry " + std::to_string(i),
                            std::time(nullptr), 6);
        writer.close();
    }
    engine::ZipReader reader(archive);
    ASSERT_EQ(reader.entryCount(), 301u);
    EXPECT_EQ(readEntry(reader, 0, 65536), mixed);
    for (std::size_t i = 1; i < reader.entryCount(); ++i) {
        // mixed.bin is entry 0, so the file numbered i - 1 stands at index i.
        ASSERT_EQ(reader.entryName(i), "n/" + std::to_string(i - 1) + ".txt");
        ASSERT_EQ(readEntry(reader, i), "entry " + std::to_string(i - 1));
    }
    // The noise costs its own size (and little more), the rest next to nothing.
    const auto st = statEntry(archive, "mixed.bin").st;
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    // The noise alone is 98304 bytes, so the packed size must lie from there up to 99327. Storing
    // the compressible tail as it is would add 32768 and break the upper bound.
    EXPECT_GE(st.comp_size, noise.size());
    EXPECT_LT(st.comp_size, noise.size() + 1024);
}

// Entries whose output together passes the writer's memory budget wait for the ones before them
// to be written; files that changed size after being added are packed as they are when read.
TEST(ZipArchive, EntriesBeyondTheMemoryBudgetAndFilesThatChangedSizeComeOutWhole) {
    TempDir dir;
    std::mt19937_64 random(11);
    // The generator carries on between calls, so the files differ from each other and two swapped
    // entries would be noticed.
    const auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
    };
    std::vector<std::string> contents;
    for (int i = 0; i < 12; ++i) {
        // Twelve files of 4 MiB make 48 MiB that deflate cannot reduce, so the output is as large
        // as the input.
        contents.push_back(noise(std::size_t{4} << 20));
        writeText(dir / ("big" + std::to_string(i)), contents.back());
    }
    writeText(dir / "grew", "tiny");
    writeText(dir / "shrank", noise(std::size_t{1} << 20));
    auto archive = dir / "big.zip";
    {
        engine::ZipWriter writer(archive);
        for (int i = 0; i < 12; ++i)
            writer.addFile("big" + std::to_string(i), dir / ("big" + std::to_string(i)),
                           std::time(nullptr), 6);
        writer.addFile("grew", dir / "grew", std::time(nullptr), 6);
        writer.addFile("shrank", dir / "shrank", std::time(nullptr), 6);
        // Far past the room its output was given when it was added.
        contents.push_back(noise(300 * 1024) + std::string(200 * 1024, 'g'));
        // grew goes from 4 bytes to 512000. Its new content is pushed before that of shrank, in
        // the order the two were added, so contents lines up with the entry indexes 12 and 13.
        writeText(dir / "grew", contents.back());
        contents.emplace_back("now short");
        // Down from 1 MiB to 9 bytes; the entry must record the 9 bytes, not the size seen at
        // addFile.
        writeText(dir / "shrank", contents.back());
        writer.close();
    }
    engine::ZipReader reader(archive);
    ASSERT_EQ(reader.entryCount(), contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ASSERT_EQ(reader.entrySize(i), contents[i].size()) << reader.entryName(i);
        // The comparison is wrapped in ASSERT_TRUE so that a mismatch does not print megabytes of
        // noise.
        ASSERT_TRUE(readEntry(reader, i, 65536) == contents[i]) << reader.entryName(i);
    }
    // Reading an entry lets its pages go; it reads the same again.
    EXPECT_TRUE(readEntry(reader, 12, 4096) == contents[12]);
}

TEST(ZipArchive, AbandonedWriterLeavesTheEarlierArchive) {
    TempDir dir;
    auto archive = dir / "keep.zip";
    {
        engine::ZipWriter first(archive);
        first.addBytes("old.txt", "old", std::time(nullptr), 6);
        first.close();
    }
    {
        // Goes out of scope without close(), which must abandon the new archive and leave the one
        // already at this path alone.
        engine::ZipWriter second(archive);
        second.addBytes("new.txt", "new", std::time(nullptr), 6);
    }
    engine::ZipReader reader(archive);
    ASSERT_EQ(reader.entryCount(), 1u);
    EXPECT_EQ(reader.entryName(0), "old.txt");
}

TEST(ZipArchive, FailuresThrowZipError) {
    TempDir dir;
    writeText(dir / "not.zip", "this is no archive");
    EXPECT_THROW(engine::ZipReader(dir / "not.zip"), engine::ZipError);
    EXPECT_THROW(engine::ZipReader(dir / "missing.zip"), engine::ZipError);

    // A source file that vanished before the archive is written fails the close.
    writeText(dir / "soon-gone.txt", "x");
    engine::ZipWriter writer(dir / "out.zip");
    writer.addFile("a.txt", dir / "soon-gone.txt", std::time(nullptr), 6);
    // addFile has accepted the entry by now. The failure comes out of close(), and no partial
    // archive may be left at the target path.
    std::filesystem::remove(dir / "soon-gone.txt");
    EXPECT_THROW(writer.close(), engine::ZipError);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.zip"));
}

TEST(ZipArchive, DamagedEntryThrowsWhileReading) {
    TempDir dir;
    auto archive = dir / "bad.zip";
    {
        engine::ZipWriter writer(archive);
        // Level 0 stores the bytes uncompressed, so the content can be found and changed directly
        // in the archive file.
        writer.addBytes("a.txt", std::string(4000, 'q'), std::time(nullptr), 0);
        writer.close();
    }
    // Flip a byte of the stored content: the CRC check at the end of the entry must catch it.
    std::string bytes = readText(archive);
    auto at = bytes.find(std::string(100, 'q'));
    ASSERT_NE(at, std::string::npos);
    // 50 bytes into a run of 4000, so the names and headers around the content stay intact and the
    // checksum alone can reveal the change.
    bytes[at + 50] = 'r';
    writeText(archive, bytes);
    engine::ZipReader reader(archive);
    EXPECT_THROW(readEntry(reader, 0, 4096), engine::ZipError);
}

}  // namespace
}  // namespace lframe::test
