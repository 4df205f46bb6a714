// The preference store: typed values, reopening, and the atomic save.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using engine::PlayerPrefs;

// Values are put into the static PlayerPrefs store, written to its file by save() or by the
// engine's shutdown, and read back after the memory has been dropped. unload() and restart() force
// that second reading, so a check after either one looks at what the file holds and not at what
// was set. Other tests write the file by hand first and then look at what a reading makes of it.
// Refusals are checked through the log the engine fixture keeps.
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
    // The deletion has to reach the file as well: if shutdown only added or replaced keys, the
    // name would come back after the second restart. SendEmail is not set again, so it also shows
    // that loaded values are kept by the next save.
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
    // The += appends to the file name without a separator, so the leftover lies beside the real
    // file.
    leftover += ".tmp4711";
    // The value 99 differs from the saved 10, so a store that picked up the leftover would be
    // noticed below.
    lframe::test::writeText(leftover, "{\"coins\": {\"int\": 99");  // half-written
    PlayerPrefs::unload();
    EXPECT_EQ(lframe::test::readText(PlayerPrefs::filePath()), saved);
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 10);
    // A leftover must not block later saves either: 11 has to reach the real file and be read from
    // it.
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
    // The file has to go first, because a directory cannot be created under a name that a regular
    // file holds.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // now the rename target is a directory
    PlayerPrefs::setInt("coins", 12);
    EXPECT_FALSE(PlayerPrefs::save());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "PlayerPrefs: save failed"));
    // This removes only an empty directory, so it would throw if the failed save had left
    // something inside.
    std::filesystem::remove(path);
    lframe::test::writeText(path, saved);
    // Dropping the memory does not save: the 12 that never reached the file is lost and the
    // restored 10 is read.
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("coins"), 10);
}

// Text that does not parse must not stop the game: the store acts as empty, so the default comes
// back, and the log tells why.
TEST_F(PlayerPrefsTest, AnUnreadableFileStartsEmptyWithAnError) {
    lframe::test::writeText(PlayerPrefs::filePath(), "not json at all");
    PlayerPrefs::unload();
    EXPECT_EQ(PlayerPrefs::getInt("coins", -1), -1);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "is not readable"));
}

}  // namespace
