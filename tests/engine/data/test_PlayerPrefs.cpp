// The preference store: typed values, reopening, and the atomic save.
#include <cmath>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "engine/data/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::PlayerPrefs;

// Checks that preferences reach their file and come back, and that a damaged or unwritable file
// does limited harm. Values are set through the static PlayerPrefs calls and then forced through
// the disk in one of two ways: restart() builds a new engine, whose predecessor saves on shutdown,
// while unload() drops what is in memory so that the next read loads the file again. Tests that
// plant their own file contents must call unload() afterwards, or the values in memory would
// answer instead. Errors and warnings are read from the fixture's log.
class PlayerPrefsTest : public lframe::test::EngineFixture {
protected:
    // A new engine on the same directories, as a restart of the app would be.
    void restart() { makeEngine(defaultConfig()); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
    PlayerPrefs::setInt("SendEmail", 1);
    PlayerPrefs::setFloat("volume", 0.25f);
    PlayerPrefs::setString("name", "Ünïcode ✓");
    restart();  // shutdown saves
    EXPECT_EQ(PlayerPrefs::getInt("SendEmail"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::getString("name"), "Ünïcode ✓");
    EXPECT_EQ(PlayerPrefs::getInt("volume", 7),
              7);  // stored as a float: read as int gives the default
    EXPECT_FALSE(PlayerPrefs::hasKey("missing"));
    // A deletion has to reach the file too: the second restart would bring the name back if it had
    // changed memory alone.
    PlayerPrefs::deleteKey("name");
    restart();
    EXPECT_FALSE(PlayerPrefs::hasKey("name"));
    EXPECT_TRUE(PlayerPrefs::hasKey("SendEmail"));
}

TEST_F(PlayerPrefsTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    PlayerPrefs::setInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::save());
    std::string saved = lframe::test::readText(PlayerPrefs::filePath());
    // What a crash after writing the temporary file and before the rename leaves behind.
    auto leftover = PlayerPrefs::filePath();
    // The leftover lies beside the real file and holds a different number, so loading it by
    // mistake would give 99 or a parse error instead of 10.
    leftover += ".tmp4711";
    lframe::test::writeText(leftover, "{\"coins\": {\"int\": 99");  // half-written
    PlayerPrefs::unload();
    EXPECT_EQ(lframe::test::readText(PlayerPrefs::filePath()), saved);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 10);
    // The stray file must not get in the way of a later save either.
    PlayerPrefs::setInt("coins", 11);
    ASSERT_TRUE(PlayerPrefs::save());
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 11);
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    PlayerPrefs::setInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::save());
    std::string saved = lframe::test::readText(PlayerPrefs::filePath());
    // A directory where the temporary file would go makes the write fail, even for root.
    auto path = PlayerPrefs::filePath();
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // now the rename target is a directory
    // 12 exists in memory alone from here on, because the save below cannot replace a directory.
    PlayerPrefs::setInt("coins", 12);
    EXPECT_FALSE(PlayerPrefs::save());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "PlayerPrefs: save failed"));
    std::filesystem::remove(path);
    // The test took the file away itself, so it puts the saved text back. Reading 10 after
    // unload() shows that unloading drops the unsaved 12 and does not write it out.
    lframe::test::writeText(path, saved);
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 10);
}

TEST_F(PlayerPrefsTest, EveryValueSetComesBackAfterARestart) {
    // FF is never valid, C0 80 is an overlong form of zero and ED A0 80 encodes a surrogate. The
    // string must come back byte for byte, so replacing bad bytes, as the JSON records do, is not
    // enough here.
    const std::string bytes = "bad \xFF\xC0\x80 bytes \xED\xA0\x80";  // none of it UTF-8
    PlayerPrefs::setString("raw", bytes);
    PlayerPrefs::setFloat("best", std::numeric_limits<float>::infinity());
    PlayerPrefs::setFloat("worst", -std::numeric_limits<float>::infinity());
    PlayerPrefs::setFloat("unset", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::setFloat("largest", std::numeric_limits<float>::max());
    PlayerPrefs::setInt("lowest", std::numeric_limits<int>::min());
    restart();  // the shutdown saves
    EXPECT_EQ(PlayerPrefs::getString("raw"), bytes);
    EXPECT_EQ(PlayerPrefs::getFloat("best"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::getFloat("worst"), -std::numeric_limits<float>::infinity());
    // The default of 1 makes a lost value visible. NaN is unequal to itself, hence isnan.
    EXPECT_TRUE(std::isnan(PlayerPrefs::getFloat("unset", 1.0f)));
    EXPECT_EQ(PlayerPrefs::getFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::getInt("lowest"), std::numeric_limits<int>::min());
}

TEST_F(PlayerPrefsTest, AKeyThatIsNotTextIsRefusedAndTheRestIsSaved) {
    // The escape ends after FF because k is not a hex digit. The refusal is logged when the value
    // is set, before any save, and leaves the next key unaffected.
    PlayerPrefs::setInt("bad\xFFkey", 1);
    PlayerPrefs::setInt("good", 2);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "not UTF-8"));
    EXPECT_TRUE(PlayerPrefs::save());
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("good"), 2);
    EXPECT_FALSE(PlayerPrefs::hasKey("bad\xFFkey"));
}

TEST_F(PlayerPrefsTest, StoredValuesBeyondTheirTypeAreLeftOutNotWrapped) {
    // 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int; 1e39 is above the largest float,
    // about 3.4e38, and would turn into infinity. The defaults of -1 below match neither, so a
    // converted value cannot pass for a missing one.
    lframe::test::writeText(PlayerPrefs::filePath(), R"({"big": {"int": 4294967297},
        "huge": {"float": 1e39}, "ok": {"int": 3}})");
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("big", -1), -1);
    EXPECT_EQ(PlayerPrefs::getFloat("huge", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::getInt("ok"), 3);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "PlayerPrefs: big is left out"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "PlayerPrefs: huge is left out"));
}

TEST_F(PlayerPrefsTest, ANewFileIsTheOwnersAndAnOldOneKeepsItsPermissions) {
    PlayerPrefs::setInt("coins", 1);
    ASSERT_TRUE(PlayerPrefs::save());
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(PlayerPrefs::filePath()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // A mode that differs from the one given to new files. A save that renames a new file into
    // place loses it unless the mode is carried over.
    fs::permissions(PlayerPrefs::filePath(), fs::perms::owner_all | fs::perms::group_read);
    PlayerPrefs::setInt("coins", 2);
    ASSERT_TRUE(PlayerPrefs::save());
    EXPECT_EQ(fs::status(PlayerPrefs::filePath()).permissions(),
              fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(PlayerPrefsTest, AnUnreadableFileStartsEmptyWithAnError) {
    lframe::test::writeText(PlayerPrefs::filePath(), "not json at all");
    PlayerPrefs::unload();
    // The failed load shows as an empty store, so the caller's default comes back and nothing is
    // thrown.
    EXPECT_EQ(PlayerPrefs::getInt("coins", -1), -1);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "is not readable"));
}

}  // namespace
}  // namespace lframe::test
