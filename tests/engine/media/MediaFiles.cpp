/*
 * Runs the make_media.sh script in a child process and returns the path of the file it wrote into
 * the caller's temporary directory. The public functions only choose the script's arguments; run()
 * turns the name into a full path and reports a failure with the script's output.
 */
#include "MediaFiles.h"

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace lframe::test {
namespace {

std::filesystem::path run(const TempDir& dir, std::vector<std::string> args) {
    const std::filesystem::path out = dir.path() / args.at(1);
    // Done before the insert below, which shifts the name to index 2.
    args[1] = out.string();
    args.insert(args.begin(), std::string(LFRAME_FIXTURES_DIR) + "/media/make_media.sh");
    ChildProcess maker("/bin/sh", args);
    const std::string text = maker.readAll();
    EXPECT_EQ(maker.wait(), 0) << text;
    EXPECT_TRUE(std::filesystem::exists(out)) << text;
    return out;
}

}  // namespace

std::filesystem::path makeTone(const TempDir& dir, const std::string& name, double seconds,
                               int rate, int channels) {
    return run(dir, {"tone", name, std::to_string(seconds), std::to_string(rate),
                     std::to_string(channels)});
}

std::filesystem::path makeColourVideo(const TempDir& dir, const std::string& name) {
    return run(dir, {"colours", name});
}

}  // namespace lframe::test
