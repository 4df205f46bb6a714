// LDefine: the full-path groups from the engine's directories, extension groups, layer masks, the
// name patterns and the line curve.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "core/FrameLife.h"
#include "engine/platform/Application.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "support/EngineFixture.h"
#include "tools/LTool_Path.h"

namespace lframe::test {
namespace {

using lframe::LDefine;

// The groups are fixed on first use, so every test of this file configures the same directories.
void ConfigureDevice() {
    // Each directory has its own text, so a path joined to the wrong one fails its comparison. The
    // project and build paths expected below sit directly under /work/project, not in its Assets
    // folder.
    engine::AppConfig config;
    config.persistentDataPath = "/data/x";
    config.packagedDataPath = "/apk/assets";
    config.cachePath = "/cache/x";
    config.workingDirectory = "/work/project";
    config.appDataPath = "/work/project/Assets";
    // The configuration is static and outlasts the test that sets it, which is why each test that
    // depends on these directories calls this function first.
    engine::Application::configure(config);
}

// The groups are fixed on first use in a framework life; these tests run without an engine, so
// each ends its life itself and the next test's groups come from its own directories.
class LDefineTest : public ::testing::Test {
protected:
    ~LDefineTest() override { lframe::FrameLife::End(); }
};

TEST_F(LDefineTest, FullPathGroupsJoinTheEngineDirectories) {
    ConfigureDevice();
    using P = LDefine::FullPath::Persistent;
    EXPECT_EQ(P::AssetRoot(), "/data/x/AssetData");
    EXPECT_EQ(P::File(), "/data/x/AssetData/File");
    EXPECT_EQ(P::Bundle(), "/data/x/AssetData/Bundle");
    EXPECT_EQ(P::SettingFilePath(), "/data/x/AssetData/FrameSetting.json");
    EXPECT_EQ(P::BundleMapFilePath(), "/data/x/AssetData/File/BundleMap.json");
    EXPECT_EQ(P::VersionResListFilePath(), "/data/x/AssetData/File/VersionResList.json");
    EXPECT_EQ(P::VersionCodeFilePath(), "/data/x/VersionCode.json");
    EXPECT_EQ(P::FileZipFilePath(), "/data/x/File.zip");
    EXPECT_EQ(P::PrefsDataFilePath(), "/data/x/PrefsData.json");

    using S = LDefine::FullPath::Stream;
    EXPECT_EQ(S::AssetRoot(), "/apk/assets/AssetData");
    EXPECT_EQ(S::File(), "/apk/assets/AssetData/File");
    EXPECT_EQ(S::Bundle(), "/apk/assets/AssetData/Bundle");
    EXPECT_EQ(S::SettingFilePath(), "/apk/assets/AssetData/FrameSetting.json");
    EXPECT_EQ(S::FileZipFilePath(), "/apk/assets/File.zip");

    using R = LDefine::FullPath::Project;
    EXPECT_EQ(R::Develop(), "/work/project/_Developer");
    EXPECT_EQ(R::AssetRoot(), "/work/project/_Developer/AssetData");
    EXPECT_EQ(R::Bundle(), "/work/project/_Developer/AssetData/Bundle");
    EXPECT_EQ(R::File(), "/work/project/_Developer/AssetData/File");
    EXPECT_EQ(R::SettingFilePath(), "/work/project/_Developer/AssetData/FrameSetting.json");
    EXPECT_EQ(R::BundleMapFilePath(), "/work/project/_Developer/AssetData/File/BundleMap.json");
    EXPECT_EQ(R::VersionCodeFilePath(), "/work/project/_Developer/VersionCode.json");
    EXPECT_EQ(R::VersionResListFilePath(),
              "/work/project/_Developer/AssetData/File/VersionResList.json");

    EXPECT_EQ(LDefine::FullPath::Build::Bin(), "/work/project/_Bin");
    EXPECT_EQ(LDefine::FullPath::Build::Player(), "/work/project/_Bin/Android/Game.apk");
    EXPECT_EQ(LDefine::FullPath::Build::GetPlayerPath(), "Android/Game.apk");
    EXPECT_EQ(LDefine::FullPath::Temporary::Root(), "/cache/x");
    EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(), "/cache/x/GameLog");
}

TEST_F(LDefineTest, PathsStayFixedForTheLifeAndAreWorkedOutAgainInTheNext) {
    ConfigureDevice();
    const std::string first = LDefine::FullPath::Persistent::BundleMapFilePath();
    engine::AppConfig moved;
    moved.persistentDataPath = "/elsewhere";
    engine::Application::configure(moved);
    EXPECT_EQ(LDefine::FullPath::Persistent::BundleMapFilePath(), first);
    // A new life works them out again.
    lframe::FrameLife::End();
    EXPECT_EQ(LDefine::FullPath::Persistent::BundleMapFilePath(),
              "/elsewhere/AssetData/File/BundleMap.json");
}

TEST_F(LDefineTest, ExtensionGroupsHoldTheirMembersInOrder) {
    using E = LDefine::FileExtension;
    EXPECT_EQ(E::AssetExtensisons.size(), 25u);
    EXPECT_EQ(E::AssetExtensisons[10], E::objectTemplate);
    EXPECT_EQ(E::AssetExtensisons[11], E::scene);
    EXPECT_EQ(E::AssetExtensisons.back(), ".json");
    EXPECT_EQ(E::Files, (std::vector<std::string>{".lua", ".txt", ".bytes", ".json"}));
    EXPECT_EQ(E::Textures, (std::vector<std::string>{".png", ".tga", ".jpg", ".tif", ".tiff",
                                                     ".renderTexture"}));
    EXPECT_EQ(E::ExportExtensisons, (std::vector<std::string>{".json", ".lua", ".b"}));
    EXPECT_EQ(E::bundle, ".b");
    EXPECT_EQ(E::ttf, ".TTF");
    // The engine's own three extensions are distinct from each other and from every other one.
    const std::set<std::string> own{E::objectTemplate, E::scene, E::package};
    EXPECT_EQ(own.size(), 3u);
    for (const auto& e : E::AssetExtensisons) EXPECT_TRUE(e.starts_with('.')) << e;
}

TEST_F(LDefineTest, SetMaskLayerSetsOneBitPerLayerByItsLowFiveBits) {
    using L = LDefine::LLayers;
    EXPECT_EQ(L::SetMaskLayer({L::UI, L::Water}), 48);
    EXPECT_EQ(L::SetMaskLayer({}), 0);
    EXPECT_EQ(L::SetMaskLayer({L::Layers_End}), 1);
    EXPECT_EQ(L::SetMaskLayer({L::Default, L::TransparentFX, L::IgnoreRaycast}), 7);
    EXPECT_EQ(L::UI.Name(), "UI");
    EXPECT_EQ(static_cast<int>(L::Empty_6), 6);
    EXPECT_EQ(static_cast<lframe::LEnum>(5).Name(), "UI");  // the registered member for 5
}

TEST_F(LDefineTest, RequestResultCodesAreReachedThroughLDefine) {
    EXPECT_EQ(LDefine::RequestResultCode::NONE, -1);
    EXPECT_EQ(LDefine::RequestResultCode::OK, 0);
    EXPECT_EQ(LDefine::RequestResultCode::TimeOut, lframe::RequestResultCode::TimeOut);
}

TEST_F(LDefineTest, NamePatternsAcceptWhatTheySay) {
    const std::regex noSign(LDefine::Regex::NO_SIGN);
    const std::regex objName(LDefine::Regex::OBJ_NAME);
    EXPECT_TRUE(std::regex_match("abc_09", noSign));
    EXPECT_TRUE(std::regex_match("", noSign));
    EXPECT_FALSE(std::regex_match("a-b", noSign));
    EXPECT_TRUE(std::regex_match("Abc", objName));
    EXPECT_FALSE(std::regex_match("Ab", objName));
    EXPECT_FALSE(std::regex_match("abc", objName));
    EXPECT_TRUE(std::regex_match("A" + std::string(20, 'b'), objName));
    EXPECT_FALSE(std::regex_match("A" + std::string(21, 'b'), objName));
}

TEST_F(LDefineTest, LineCurveHasTwoFlatKeysFromZeroToOne) {
    using Key = LDefine::Curve::Keyframe;
    EXPECT_EQ(LDefine::Curve::line.keys(), (std::vector<Key>{Key{0.0f, 0.0f}, Key{1.0f, 1.0f}}));
    EXPECT_FLOAT_EQ(LDefine::Curve::line.evaluate(0.5f), 0.5f);
}

}  // namespace

namespace {

class LDefineSettingsTest : public EngineFixture {};

// The order of the reads matters in this test: the log folder is read before anything loads the
// settings, then an asset path loads them, then the log folder is read again.
TEST_F(LDefineSettingsTest, AssetPathsAndTheLogFolderFollowTheLoadedSettings) {
    const std::string cache = (root_.path() / "cache").generic_string();
    // Reading the log folder's path never loads the settings: before they load, the default.
    EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(), cache + "/GameLog");
    // The file has to be in place before the first asset path is read, because that read loads the
    // settings. It leaves out the scenes path to show that a missing field keeps its default.
    lframe::test::writeText(root_.path() / "persistent/AssetData/FrameSetting.json",
                            R"({"mCommonSetting": {"AppGameLogPath": "Logs"},
                                "mAssetSetting": {"BundleAssetPath": "Assets/Packs", "FilePath": "Assets/Tables"}})");
    EXPECT_EQ(LDefine::AssetsPath::Bundle(), "Assets/Packs");  // loads the settings on first use
    EXPECT_EQ(LDefine::AssetsPath::File(), "Assets/Tables");
    EXPECT_EQ(LDefine::AssetsPath::Scenes(),
              "Assets/BundleData/Scenes");  // not in the file: default
    // The configured bundle folder and the extension are cut off, while the folder "ui" below it
    // stays in the name. The next check does the same with the configured file folder.
    EXPECT_EQ(lframe::LTool_Path::AssetPathToAssetName("Assets/Packs/ui/Login.template"),
              "ui/Login");
    EXPECT_EQ(lframe::LTool_Path::AssetPathToAssetName("Assets/Tables/Items.txt"), "Items");
    // The same call as at the top now ends in the configured folder, so the path is not fixed by
    // its first read.
    EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(), cache + "/Logs");
}

TEST_F(LDefineSettingsTest, ALogFolderThatWouldLeaveTheCacheDirectoryIsRefusedForTheDefault) {
    const std::string cache = (root_.path() / "cache").generic_string();
    const struct {
        const char* name;
        const char* folder;  // below the cache directory; empty: refused
    } cases[] = {
        {"Logs/Today", "Logs/Today"},
        {"../Logs", ""},
        {"Logs/../../Logs", ""},
        {"/tmp/Logs", ""},
        {"\\\\server\\Logs", ""},
        {"C:/Logs", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const nlohmann::json file = {{"mCommonSetting", {{"AppGameLogPath", c.name}}}};
        lframe::test::writeText(root_.path() / "persistent/AssetData/FrameSetting.json",
                                file.dump());
        log_.clear();
        lframe::LSerialize::Load<lframe::LSetting>(true);
        const bool refused = std::string(c.folder).empty();
        EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(),
                  cache + "/" + (refused ? "GameLog" : c.folder))
            << c.name;
        EXPECT_EQ(log_.count(engine::LogType::Warning), refused ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace lframe::test
