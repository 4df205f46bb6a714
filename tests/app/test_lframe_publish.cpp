// `lframe publish` against what the server folder already announces: versions that devices
// would never take, the forced publish, and the re-run that finishes a publish killed after its
// folder was renamed into place.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::readText;
using lframe::test::runToEnd;
using lframe::test::writeText;

const std::string kCli = lframe::test::buildProgram("app/lframe");
const fs::path kDemoAssets = fs::path(LFRAME_DATA_DIR) / "BundleData";
const std::string kBom = "\xEF\xBB\xBF";

ino_t inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class LframePublish : public ::testing::Test {
protected:
    LframePublish() {
        EXPECT_EQ(runToEnd(kCli, {"bundle", "build", kDemoAssets.string(), build_}).code, 0);
    }
    lframe::test::ProgramRun publish(const std::string& version, bool force = false) {
        std::vector<std::string> args = {"publish", build_, server_.string(), "--version", version};
        if (force) args.emplace_back("--force");
        return runToEnd(kCli, args);
    }
    [[nodiscard]] std::string announced() const { return readText(server_ / "VersionCode.json"); }

    lframe::test::TempDir dir_;
    std::string build_ = (dir_ / "build").string();
    fs::path server_ = dir_ / "server";
};

TEST_F(LframePublish, AVersionNotHigherThanTheAnnouncedOneIsRefusedWithBoth) {
    ASSERT_EQ(publish("1.2.3.4").code, 0);
    // Compared as the devices compare: major first, then minor, patch and resource number.
    for (const char* version : {"1.2.3.3", "1.2.2.9", "1.1.9.9", "0.9.9.9"}) {
        const auto r = publish(version);
        EXPECT_EQ(r.code, 1) << version;
        EXPECT_NE(r.output.find(std::string("the version ") + version +
                                " is not higher than the announced Android_1.2.3.4"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(server_ / ("Android_" + std::string(version)))) << version;
    }
    EXPECT_EQ(announced(), kBom + "Android_1.2.3.4");
    // Higher in a less significant part only.
    EXPECT_EQ(publish("1.2.4.0").code, 0);
    EXPECT_EQ(announced(), kBom + "Android_1.2.4.0");
}

TEST_F(LframePublish, ForceAnnouncesALowerVersionAndSaysWhatUpdatedDevicesDo) {
    ASSERT_EQ(publish("1.0.0.2").code, 0);
    const auto r = publish("1.0.0.0", true);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("warning: 1.0.0.0 is lower than the announced Android_1.0.0.2: "
                            "devices on 1.0.0.2 keep their content and ignore every version "
                            "until one higher than 1.0.0.2 is published"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(announced(), kBom + "Android_1.0.0.0");
    EXPECT_TRUE(fs::exists(server_ / "Android_1.0.0.0/Bundle/ui.b"));
    EXPECT_TRUE(fs::exists(server_ / "Android_1.0.0.2/Bundle/ui.b")) << "earlier versions stay";
}

TEST_F(LframePublish, ARerunFinishesAPublishKilledAfterItsFolderRename) {
    ASSERT_EQ(publish("1.0.0.1").code, 0);
    ASSERT_EQ(publish("1.0.0.2").code, 0);
    // What a kill between the rename and the version file leaves: a complete folder that
    // VersionCode.json does not name.
    writeText(server_ / "VersionCode.json", kBom + "Android_1.0.0.1");

    // Not announced, but a file no longer the build's: never rewritten, never announced.
    const fs::path bundle = server_ / "Android_1.0.0.2/Bundle/ui.b";
    const std::string good = readText(bundle);
    writeText(bundle, "damaged");
    auto r = publish("1.0.0.2");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("its files are not this build's"), std::string::npos) << r.output;
    EXPECT_EQ(announced(), kBom + "Android_1.0.0.1");

    writeText(bundle, good);
    const ino_t mended = inode(bundle);
    r = publish("1.0.0.2");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(announced(), kBom + "Android_1.0.0.2");
    EXPECT_EQ(inode(bundle), mended) << "the folder was announced as it stood";

    // Announced now, and a lower folder that is complete: both stay refused.
    r = publish("1.0.0.2");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("is already published"), std::string::npos) << r.output;
    r = publish("1.0.0.1");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("is not higher than the announced Android_1.0.0.2"), std::string::npos)
        << r.output;
    EXPECT_EQ(announced(), kBom + "Android_1.0.0.2");
}

TEST_F(LframePublish, AVersionFileThatHoldsNoVersionIsNotReplacedUnlessForced) {
    writeText(server_ / "VersionCode.json", "garbage");
    auto r = publish("1.0.0.1");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("not a version text"), std::string::npos) << r.output;
    EXPECT_EQ(announced(), "garbage");
    r = publish("1.0.0.1", true);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(announced(), kBom + "Android_1.0.0.1");
}

}  // namespace
}  // namespace lframe::test
