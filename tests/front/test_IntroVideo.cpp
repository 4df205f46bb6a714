// The packaged intro video and the script that makes it: the committed file is what the script
// makes, byte for byte, and it is the clip the intro screen is laid out for.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/media/video/VideoClip.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tools/LTool.h"

namespace lframe::test {
namespace {

const std::filesystem::path kData(LFRAME_DATA_DIR);

std::string md5(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? LTool::FileStreamToMD5Hash32(in) : std::string();
}

TEST(IntroVideo, TheScriptMakesTheCommittedFileByteForByte) {
    TempDir root;
    const std::filesystem::path made = root / "Intro.mp4";
    const ProgramRun run =
        runToEnd((kData.parent_path() / "scripts/intro-video").string(), {made.string()});
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string committed = md5(kData / "Video/Intro.mp4");
    ASSERT_EQ(committed.size(), 32u);
    EXPECT_EQ(md5(made), committed) << "scripts/intro-video no longer makes data/Video/Intro.mp4 "
                                       "(run it and commit the result)";
}

TEST(IntroVideo, IsASixtySecondClipOfAtLeast640x360At24FramesASecondUnderTwoMegabytes) {
    const auto clip = engine::VideoClip::open(kData / "Video/Intro.mp4");
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->width(), 640);
    EXPECT_GE(clip->height(), 360);
    EXPECT_EQ(clip->width() * 9, clip->height() * 16);  // the scene letterboxes it as 16:9
    EXPECT_GE(clip->frameRate(), 24.0);
    EXPECT_NEAR(clip->length(), 60.0, 0.05);
    EXPECT_LT(std::filesystem::file_size(kData / "Video/Intro.mp4"), 2u * 1024 * 1024);
}

}  // namespace
}  // namespace lframe::test
