// LTool_FileEncrypt: the scrambled layout byte for byte, round trips through files and folders,
// plain and short files, and the extension rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "settings/LTool_FileEncrypt.h"
#include "support/TempDir.h"
#include "tools/LTool_File.h"

namespace lframe::test {
namespace {

using lframe::LTool_FileEncrypt;
using lframe::test::readText;
using lframe::test::TempDir;
using lframe::test::writeText;
using Bytes = std::vector<std::uint8_t>;

// Pins down the byte layout and file behaviour of LTool_FileEncrypt. The layout test works out the
// expected bytes itself with KeyAt, so a mistake shared by scrambling and unscrambling cannot
// cancel out; later tests then rely on the round trip. A scrambled text is 132 bytes longer than
// its source: 32 marker bytes, 100 filler bytes, then the content. The file tests work in a
// TempDir and read raw sizes back to tell scrambled from plain, while a LogCapture made before the
// calls collects the messages they check.
Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The key repeats every 32 bytes, so index 33 uses key byte 1. For content the index counts from
// the start of the text, not of the output: output byte 132 pairs with key byte 0, although 132 %
// 32 is 4.
std::uint8_t KeyAt(std::size_t i) {
    return static_cast<std::uint8_t>(LTool_FileEncrypt::s_Key[i % 32]);
}

TEST(LToolFileEncryptTest, ScrambledLayoutIsMarkerFillerAndKeyedContent) {
    // The offsets 32 and 132 below are written as literals, so the test stops here if either
    // length changes.
    ASSERT_EQ(LTool_FileEncrypt::s_KeySize, 32);
    ASSERT_EQ(LTool_FileEncrypt::m_FlagLength, 32);
    const std::string text =
        "return { id = 7, name = \"名\" }";  // longer than the key, so it wraps
    const Bytes out = LTool_FileEncrypt::Scramble(text);
    // Fatal on a mismatch, because the loops below index up to this size.
    ASSERT_EQ(out.size(), text.size() + 132);
    // The marker is stored keyed too. The cast matters where char is signed: a marker byte above
    // 127 would otherwise compare as a negative number.
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(out[i] ^ KeyAt(i), static_cast<std::uint8_t>(LTool_FileEncrypt::m_FlagStr[i]))
            << i;
    // Filler differs from call to call, so only its range can be checked: the value 255 does not
    // occur.
    for (std::size_t i = 32; i < 132; ++i) EXPECT_LE(out[i], 254) << i;
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(out[132 + i] ^ KeyAt(i), static_cast<std::uint8_t>(text[i])) << i;
    EXPECT_EQ(LTool_FileEncrypt::DecryptByBytes(out), text);
}

// Marker and content depend only on the text and the fixed key, so bytes 0 to 31 and everything
// from 132 on must repeat exactly. The 300 bytes of text run through the key nine times and 12
// bytes into a tenth.
TEST(LToolFileEncryptTest, TwoScramblingsDifferOnlyInTheFiller) {
    const std::string text(300, 'q');
    Bytes a = LTool_FileEncrypt::Scramble(text);
    Bytes b = LTool_FileEncrypt::Scramble(text);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 32, b.begin()));
    EXPECT_TRUE(std::equal(a.begin() + 132, a.end(), b.begin() + 132));
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 132), Bytes(b.begin() + 32, b.begin() + 132));
}

TEST(LToolFileEncryptTest, XorTwiceRestoresAndStopsAtTheGivenSize) {
    Bytes buf = BytesOf("0123456789abcdefghijklmnopqrstuvwxyz!");
    const Bytes original = buf;
    // XOR with the same key is its own inverse. Of the 37 bytes only the first 10 may change; the
    // slice comparison after it needs just one of them to differ.
    LTool_FileEncrypt::XorEncrypt(buf, 10);
    EXPECT_NE(Bytes(buf.begin(), buf.begin() + 10), Bytes(original.begin(), original.begin() + 10));
    EXPECT_EQ(Bytes(buf.begin() + 10, buf.end()), Bytes(original.begin() + 10, original.end()));
    LTool_FileEncrypt::XorDecrypt(buf, 10);
    EXPECT_EQ(buf, original);
    // The size is clamped to the 37 bytes present. Undoing it with the exact size restores the
    // buffer only if both calls covered the same bytes.
    LTool_FileEncrypt::XorEncrypt(buf, 1000);  // more than there is: all of it, nothing beyond
    LTool_FileEncrypt::XorDecrypt(buf, static_cast<std::uint32_t>(buf.size()));
    EXPECT_EQ(buf, original);
}

TEST(LToolFileEncryptTest, PlainAndShortBytesReadAsTheyAre) {
    EXPECT_EQ(LTool_FileEncrypt::DecryptByBytes(BytesOf("{ \"plain\": true }")),
              "{ \"plain\": true }");
    EXPECT_EQ(LTool_FileEncrypt::DecryptByBytes({}), "");
    // The marker alone, without its filler, is too short to be scrambled: read as it stands.
    Bytes markerOnly = LTool_FileEncrypt::Scramble("");
    // Forty bytes keep the whole marker and 8 filler bytes, so recognising the marker is not
    // enough: the length must reach 132 as well.
    markerOnly.resize(40);
    EXPECT_FALSE(LTool_FileEncrypt::IsScrambled(markerOnly));
    EXPECT_EQ(LTool_FileEncrypt::DecryptByBytes(markerOnly),
              std::string(markerOnly.begin(), markerOnly.end()));
    // Exactly the header: a scrambled empty table.
    EXPECT_EQ(LTool_FileEncrypt::DecryptByBytes(LTool_FileEncrypt::Scramble("")), "");
}

TEST(LToolFileEncryptTest, EncryptTablesAndDecryptFileByPathRoundTrip) {
    TempDir tmp;
    engine::LogCapture log;
    lframe::LTool_File::WriteAllText(tmp.str() + "/in/item.json", "{\"id\":1}");  // with its mark
    // The folder out/deep does not exist yet; the call has to create it.
    LTool_FileEncrypt::EncryptTables(tmp.str() + "/in/item.json",
                                     tmp.str() + "/out/deep/item.json");
    const std::string scrambled = readText(tmp / "out/deep/item.json");
    EXPECT_EQ(scrambled.size(), 8u + 132u);  // the byte-order mark is not part of the text
    // The extension is compared without regard to case here, unlike in the folder passes, which
    // skip c.LUA when asked for .lua.
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/out/deep/item.json", ".JSON"),
              "{\"id\":1}");

    writeText(tmp / "plain.json", "{\"plain\":1}");
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/plain.json", ".json"),
              "{\"plain\":1}");

    // A wrong extension yields empty text and an error naming the path, even though the file
    // exists and is readable.
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/plain.json", ".lua"), "");
    EXPECT_TRUE(
        log.contains(engine::LogType::Error, "DecryptFile Path:" + tmp.str() + "/plain.json"));
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/none.json", ".json"), "");

    // A missing source must be noticed before the target's folder is created, or an empty "never"
    // folder would be left behind.
    LTool_FileEncrypt::EncryptTables(tmp.str() + "/none.json", tmp.str() + "/never/none.json");
    EXPECT_FALSE(std::filesystem::exists(tmp / "never"));
}

TEST(LToolFileEncryptTest, FolderPassesTouchOnlyDirectFilesWithTheExactExtension) {
    TempDir tmp;
    engine::LogCapture log;
    writeText(tmp / "t/a.lua", "return 1");
    writeText(tmp / "t/b.lua", "return 2");
    writeText(tmp / "t/c.LUA", "upper case: not taken");
    writeText(tmp / "t/sub/d.lua", "below: not taken");
    LTool_FileEncrypt::EncryptAllTables(tmp.str() + "/t", ".lua");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "EncryptAllTables Finish!"));
    EXPECT_EQ(readText(tmp / "t/a.lua").size(), 8u + 132u);
    EXPECT_EQ(readText(tmp / "t/c.LUA"), "upper case: not taken");
    EXPECT_EQ(readText(tmp / "t/sub/d.lua"), "below: not taken");
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/t/b.lua", ".lua"), "return 2");

    // Added after the scrambling pass, so the pass back meets a file without the marker and has to
    // leave it alone.
    writeText(tmp / "t/plain.lua", "plain stays");
    LTool_FileEncrypt::DecryptTableByPathFunc(tmp.str() + "/t", ".lua");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "DecryptFile Finish!"));
    EXPECT_EQ(readText(tmp / "t/a.lua"), "return 1");
    EXPECT_EQ(readText(tmp / "t/b.lua"), "return 2");
    EXPECT_EQ(readText(tmp / "t/plain.lua"), "plain stays");

    // Scrambling twice needs two passes back.
    LTool_FileEncrypt::EncryptAllTables(tmp.str() + "/t", ".lua");
    // The second pass takes the 140 scrambled bytes as ordinary content and adds another header,
    // giving 272. Each pass back removes one layer: 272, 140, 8.
    LTool_FileEncrypt::EncryptAllTables(tmp.str() + "/t", ".lua");
    EXPECT_EQ(readText(tmp / "t/a.lua").size(), 8u + 264u);
    LTool_FileEncrypt::DecryptTableByPathFunc(tmp.str() + "/t", ".lua");
    LTool_FileEncrypt::DecryptTableByPathFunc(tmp.str() + "/t", ".lua");
    EXPECT_EQ(readText(tmp / "t/a.lua"), "return 1");

    // A missing folder throws, whereas a missing single file gives empty text.
    EXPECT_THROW(LTool_FileEncrypt::EncryptAllTables(tmp.str() + "/missing", ".lua"),
                 lframe::LDirectoryNotFoundException);
}

TEST(LToolFileEncryptTest, FolderPassesReplaceEachTableWholeNeverRewritingItInPlace) {
    // A second name for the old file shows what a reader (or a crash) would meet meanwhile: a
    // table rewritten in place is truncated first; one replaced keeps the old bytes whole.
    TempDir tmp;
    writeText(tmp / "t/a.lua", "return 1");
    // Both links lie outside t, so the passes do not pick them up and they do not add to the file
    // count at the end.
    std::filesystem::create_hard_link(tmp / "t/a.lua", tmp / "old-a");
    LTool_FileEncrypt::EncryptAllTables(tmp.str() + "/t", ".lua");
    EXPECT_EQ(readText(tmp / "old-a"), "return 1");
    EXPECT_EQ(LTool_FileEncrypt::DecryptFileByPath(tmp.str() + "/t/a.lua", ".lua"), "return 1");

    const std::string scrambled = readText(tmp / "t/a.lua");
    std::filesystem::create_hard_link(tmp / "t/a.lua", tmp / "scrambled-a");
    LTool_FileEncrypt::DecryptTableByPathFunc(tmp.str() + "/t", ".lua");
    // The pass back must replace the file as well: the link still holds the scrambled bytes while
    // a.lua is already plain.
    EXPECT_EQ(readText(tmp / "scrambled-a"), scrambled);
    EXPECT_EQ(readText(tmp / "t/a.lua"), "return 1");
    // One entry left means no temporary file stays behind in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp / "t"),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
}  // namespace lframe::test
