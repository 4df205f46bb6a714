// Atomic file replacement: permissions, what killed writers leave behind, and its removal.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::TempDir;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a writer killed halfway leaves behind: a child process starts a replacement of
// `target`, writes part of it and dies without any clean-up.
void killWriterHalfway(const fs::path& target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        engine::AtomicFileWriter writer(target, {.removeLeftovers = false});
        (void)writer.write("half", 4);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(AtomicFile, TheTargetKeepsItsPermissionsAndNewFilesFollowTheOptions) {
    TempDir dir;
    const fs::path secret = dir / "FrameSetting.json";
    lframe::test::writeText(secret, "{}");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(engine::writeFileAtomically(secret, "{\"FTPPassword\":\"x\"}"));
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lframe::test::readText(secret), "{\"FTPPassword\":\"x\"}");

    ASSERT_TRUE(engine::writeFileAtomically(dir / "private.json", "{}", {.ownerOnly = true}));
    EXPECT_EQ(fs::status(dir / "private.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    const mode_t mask = ::umask(022);
    ASSERT_TRUE(engine::writeFileAtomically(dir / "shared.txt", "text"));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "shared.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"FrameSetting.json", "private.json", "shared.txt"}));
}

TEST(AtomicFile, LeftoversOfKilledWritersGoWithTheNextWriteOfTheSameTarget) {
    TempDir dir;
    const fs::path target = dir / "prefs.json";
    lframe::test::writeText(target, "old");
    killWriterHalfway(target);
    killWriterHalfway(target);
    lframe::test::writeText(dir / "prefs.json.tmp4711", "half");  // the earlier naming
    lframe::test::writeText(dir / "other.json.tmp12", "not beside its target: not ours");
    lframe::test::writeText(dir / "notes.tmp", "a user's own file");
    EXPECT_EQ(namesIn(dir.path()).size(), 6u);
    EXPECT_EQ(lframe::test::readText(target), "old");  // a killed writer never touches it

    ASSERT_TRUE(engine::writeFileAtomically(target, "new"));
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"notes.tmp", "other.json.tmp12", "prefs.json"}));
    EXPECT_EQ(lframe::test::readText(target), "new");
}

TEST(AtomicFile, LeftoverRemovalSparesAWriteInProgress) {
    TempDir dir;
    const fs::path target = dir / "sub/table.txt";
    engine::AtomicFileWriter live(target);
    ASSERT_TRUE(live.isOpen());
    ASSERT_TRUE(live.write("in progress", 11));
    killWriterHalfway(target);
    EXPECT_EQ(namesIn(dir / "sub").size(), 2u);

    EXPECT_EQ(engine::removeTemporaryLeftovers(dir.path(), true), 1u);
    EXPECT_EQ(namesIn(dir / "sub").size(), 1u);
    ASSERT_TRUE(live.commit()) << live.error();
    EXPECT_EQ(lframe::test::readText(target), "in progress");
    EXPECT_EQ(namesIn(dir / "sub"), (std::vector<std::string>{"table.txt"}));
}

TEST(AtomicFile, AnAbandonedWriterLeavesTheTargetAndNoTrace) {
    TempDir dir;
    const fs::path target = dir / "a.txt";
    lframe::test::writeText(target, "old");
    {
        engine::AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.write("new", 3));
    }
    EXPECT_EQ(lframe::test::readText(target), "old");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.txt"}));
}

TEST(AtomicFile, AFailedWriteRemovesOnlyTheFoldersItMade) {
    TempDir dir;
    fs::create_directories(dir / "kept");
    {
        engine::AtomicFileWriter writer(dir / "kept/new/deeper/file.b");
        ASSERT_TRUE(writer.write("part", 4));
    }
    EXPECT_EQ(namesIn(dir / "kept"), std::vector<std::string>{}) << "kept stays, new goes";

    // A folder another file has reached meanwhile stays, and so does everything above it.
    {
        engine::AtomicFileWriter writer(dir / "shared/sub/a.b");
        ASSERT_TRUE(writer.write("part", 4));
        ASSERT_TRUE(engine::writeFileAtomically(dir / "shared/b.b", "whole"));
    }
    EXPECT_EQ(namesIn(dir / "shared"), std::vector<std::string>{"b.b"});

    // A committed file keeps the folders made for it.
    ASSERT_TRUE(engine::writeFileAtomically(dir / "made/here/c.b", "whole"));
    EXPECT_EQ(lframe::test::readText(dir / "made/here/c.b"), "whole");
}

class AtomicFileStartupTest : public lframe::test::EngineFixture {};

TEST_F(AtomicFileStartupTest, TheEngineStartClearsLeftoversInThePersistentData) {
    const fs::path persistent = engine::Application::persistentDataPath();
    lframe::test::writeText(persistent / "File/a.txt", "a");
    lframe::test::writeText(persistent / "File/a.txt.tmp99", "half");
    // Named as a killed writer leaves them (no fork here: the engine's workers run).
    lframe::test::writeText(persistent / "File/deep/.b.txt.lftmp.0123456789abcdef", "half");
    lframe::test::writeText(persistent / "prefs.json", "{}");
    lframe::test::writeText(persistent / "prefs.json.tmp123456", "half");
    engine_->start();
    engine_->shutdown();  // lets the workers finish
    EXPECT_EQ(namesIn(persistent / "File"), (std::vector<std::string>{"a.txt", "deep"}));
    EXPECT_TRUE(namesIn(persistent / "File/deep").empty());
    EXPECT_EQ(namesIn(persistent), (std::vector<std::string>{"File", "prefs.json"}));
}

}  // namespace
}  // namespace lframe::test
