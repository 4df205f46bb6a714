// engine::ZipExtraction: what an unpack stopped halfway leaves on disk.
#include "engine/data/ZipExtraction.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/ZipArchive.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

// Unpacks archives on the engine's worker threads and checks what is on disk and what is reported
// for each entry. start() hands the work to the workers and returns, so a test either polls
// isFinished() and outcome() or waits for the workers to go idle before it looks at results.
// Outcomes are indexed by the entry's place in the archive, whichever worker handled it.
class ZipExtractionTest : public EngineFixture {};

TEST_F(ZipExtractionTest, AnUnpackStoppedHalfwayLeavesOnlyWholeFiles) {
    const fs::path archive = root_ / "big.zip";
    // Twelve files of 4 MiB give the workers enough to do that some are likely still unfinished
    // when the first is in place.
    const std::string content(4 << 20, 'z');
    {
        engine::ZipWriter zip(archive);
        for (int i = 0; i < 12; ++i)
            zip.addBytes("d/f" + std::to_string(i) + ".bin", content, 0, 1);
        zip.close();
    }
    const fs::path target = root_ / "out";
    {
        // Leaving this scope destroys the extraction while work may still be running, and that is
        // the stop being tested.
        engine::ZipExtraction unpack(archive, target, {});
        unpack.start(engine_->workers());
        // Stopped once the first file is in place, most likely in the middle of others.
        while (!unpack.isFinished() &&
               unpack.outcome(0) != engine::ZipExtraction::Outcome::Written) {
        }
        // Holds in the middle of the work too: being unfinished is not a failure.
        ASSERT_TRUE(unpack.result()) << unpack.result().error();
    }
    // Work already on a worker may outlast the extraction object, so the directory is listed once
    // nothing can change it any more.
    engine_->workers().waitIdle();
    for (const auto& entry : fs::directory_iterator(target / "d")) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".")) << "a temporary file is left: " << name;
        // Files that were never begun may be missing, but one that has its final name must have
        // its full size.
        EXPECT_EQ(fs::file_size(entry.path()), content.size()) << name;
    }
}

TEST_F(ZipExtractionTest, OutcomesComeInArchiveOrderAndAFailureStopsTheRest) {
    const fs::path archive = root_ / "mixed.zip";
    {
        engine::ZipWriter zip(archive);
        zip.addBytes("a.txt", "a", 0, 6);
        zip.addDirectory("dir/", 0);
        zip.addBytes("../evil.txt", "evil", 0, 6);
        zip.addBytes("dir/b.txt", "b", 0, 6);
        zip.close();
    }
    // The filter sees the entry's name and refuses the one that climbs out of the target. A
    // refused entry counts as Skipped, not as a failure, so the result is still a success and
    // dir/b.txt after it is written.
    engine::ZipExtraction unpack(archive, root_ / "out", {.accepts = [](std::string_view n) {
                                     return !n.starts_with("..");
                                 }});
    unpack.start(engine_->workers());
    engine_->workers().waitIdle();
    ASSERT_TRUE(unpack.isFinished());
    EXPECT_TRUE(unpack.result()) << unpack.result().error();
    EXPECT_EQ(unpack.failedFile(), "");
    using O = engine::ZipExtraction::Outcome;
    ASSERT_EQ(unpack.entryCount(), 4u);
    EXPECT_EQ(unpack.outcome(0), O::Written);
    EXPECT_EQ(unpack.outcome(1), O::Directory);
    EXPECT_EQ(unpack.outcome(2), O::Skipped);
    EXPECT_EQ(unpack.outcome(3), O::Written);
    EXPECT_EQ(readText(root_ / "out" / "dir" / "b.txt"), "b");

    // A file where a directory must go: the entry fails, and the unpack says so.
    writeText(root_ / "blocked" / "dir", "a file, not a directory");
    engine::ZipExtraction blocked(archive, root_ / "blocked", {});
    blocked.start(engine_->workers());
    engine_->workers().waitIdle();
    ASSERT_TRUE(blocked.isFinished());
    const engine::Result<void> done = blocked.result();
    ASSERT_FALSE(done);
    // The entry name ends in a slash, and paths with and without a trailing separator compare
    // unequal, so the expected path needs it too. dir/b.txt needs the same blocked directory, yet
    // the path reported is that of dir/, which comes before it.
    EXPECT_EQ(blocked.failedFile().lexically_normal(), root_ / "blocked" / "dir/") << done.error();
    EXPECT_NE(done.error().find((root_ / "blocked" / "dir").string()), std::string::npos)
        << done.error();
}

}  // namespace
}  // namespace lframe::test
