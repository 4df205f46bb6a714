// The resource start-up of a development build: the persistent asset root wiped, the packaged
// file archive copied and unpacked, the local version file kept, and the switch cleared in
// memory outside the authoring environment.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "settings/LSetting.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

// One environment with the outcome expected of it: `unpacks` says whether File.zip and the map
// inside it must be in the persistent root afterwards, and `developVersionAfter` is the value
// IsDevelopVersion must then hold in memory.
struct StartupCase {
    const char* name;
    bool authoring;
    int loadType;
    bool unpacks;
    bool developVersionAfter;
};

class LResourceStartupTest : public ResourceFixture,
                             public ::testing::WithParamInterface<StartupCase> {};

TEST_P(LResourceStartupTest, ADevelopVersionStartsFromAFreshAssetRoot) {
    const StartupCase& c = GetParam();
    AddText("solo/Note", "hello");
    BuildAndPackage();
    if (c.authoring) {
        // isAuthoring is part of the engine's configuration, so the engine is made anew here,
        // before the files below are written and the framework starts.
        engine::EngineConfig config = defaultConfig();
        config.app.isAuthoring = true;
        makeEngine(config);
    }
    const std::string settings = R"({"mAssetSetting": {"_AssetLoadType": )" +
                                 std::to_string(c.loadType) + R"(, "IsDevelopVersion": true}})";
    // Only the authoring cases write this second copy. It is compared byte for byte at the end, so
    // a start-up that saved its settings would be noticed.
    const fs::path projectSettings =
        root_.path() / "working/_Developer/AssetData/FrameSetting.json";
    writeText(root_.path() / "packaged/AssetData/FrameSetting.json", settings);
    if (c.authoring) writeText(projectSettings, settings);
    const fs::path persistent = root_.path() / "persistent";
    writeText(persistent / "AssetData/Bundle/stale.b", "an earlier download");
    // When nothing is unpacked, no step puts this map back, so its absence later proves that the
    // wipe covered File as well as Bundle.
    writeText(persistent / "AssetData/File/BundleMap.json", R"({"mMaps": []})");
    writeText(persistent / "VersionCode.json", "Android_1.0.0.0");
    // What a run killed while its old unpack was being deleted left aside.
    writeText(persistent / "AssetData.removed-1/Bundle/older.b", "an earlier unpack");

    StartFramework();
    ASSERT_TRUE(Frame().isFrameInitDone);
    EXPECT_FALSE(fs::exists(persistent / "AssetData/Bundle/stale.b"));
    // The set-aside folders are deleted on workers; scanning before these are idle would race with
    // the deletion.
    engine_->workers().waitIdle();
    for (const auto& entry : fs::directory_iterator(persistent))
        EXPECT_EQ(entry.path().filename().string().find(".removed-"), std::string::npos)
            << entry.path() << " is deleted on a worker";
    // The version file lies beside AssetData, not inside it, so wiping the asset root leaves it as
    // written.
    EXPECT_EQ(readText(persistent / "VersionCode.json"), "Android_1.0.0.0");
    EXPECT_EQ(fs::exists(persistent / "File.zip"), c.unpacks);
    EXPECT_EQ(fs::exists(persistent / "AssetData/File/BundleMap.json"), c.unpacks);
    EXPECT_EQ(LSetting::Assets()->IsDevelopVersion, c.developVersionAfter);
    // Cleared in memory only: nothing writes the settings back.
    if (c.authoring)
        EXPECT_EQ(readText(projectSettings), settings);
    else
        EXPECT_FALSE(fs::exists(persistent / "AssetData/FrameSetting.json"));
    EXPECT_TRUE(Resource().mAssetBundleManifest);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

// Neighbouring rows differ in one input. Device and AuthoringUpdate both use load type 2 and
// unpack, but only Device clears the flag; AuthoringBundle changes the type to 1, and the unpack
// no longer happens.
INSTANTIATE_TEST_SUITE_P(Environments, LResourceStartupTest,
                         ::testing::Values(StartupCase{"Device", false, 2, true, false},
                                           StartupCase{"AuthoringUpdate", true, 2, true, true},
                                           StartupCase{"AuthoringBundle", true, 1, false, true}),
                         [](const ::testing::TestParamInfo<StartupCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lframe::test
