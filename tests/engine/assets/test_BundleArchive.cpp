// Reading entries of a bundle's archive: stored and deflated entries, read past libzip, give
// the same bytes libzip would, and damage in either fails that entry's read alone.
#include "engine/assets/detail/BundleArchive.h"

#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/ZipArchive.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

struct Entry {
    std::string name;
    std::string content;
    int level;  // 0: stored
};

std::vector<Entry> sampleEntries() {
    std::mt19937 random(3);
    std::string noise(300000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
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
    bytes[stored + 5] = '9';
    const std::size_t deflatedEntry = bytes.find("assets/text.txt");
    ASSERT_NE(deflatedEntry, std::string::npos);
    bytes[deflatedEntry + 15 + 2000] ^= 0x21;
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
    auto archive = engine::detail::BundleArchive::open(path, error);
    ASSERT_TRUE(archive) << error;
    // The open archive keeps reading the file it opened: cut short in place, its entries'
    // bytes are gone.
    std::filesystem::resize_file(path, 30000);
    std::string out;
    EXPECT_FALSE(archive->read("b.bin", out, error));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lframe::test
