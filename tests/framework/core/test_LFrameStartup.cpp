// The frame root's start-up against real settings files: the packaged copy, the UseFrame switch,
// the log recorder, and the fall-backs when files are missing.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "diagnostics/LDebug.h"
#include "resources/LResource.h"
#include "settings/LSetting.h"
#include "support/FrameTestSupport.h"
#include "update/LDownload.h"

namespace lframe::test {
namespace {

class LFrameStartupTest : public FrameFixture {
protected:
    std::filesystem::path packagedSettings() const {
        return root_.path() / "packaged/AssetData/FrameSetting.json";
    }
    std::filesystem::path persistentSettings() const {
        return root_.path() / "persistent/AssetData/FrameSetting.json";
    }

    template <class T>
    bool HasModule() const {
        engine::Ref<LBase_Module> module;
        return LFrame::mInstance->m_Modules.TryGetValue(std::type_index(typeid(T)), module);
    }
};

TEST_F(LFrameStartupTest, ThePackagedSampleSettingsAreCopiedLoadedAndStartTheFramework) {
    const std::string sample =
        readText(std::filesystem::path(LFRAME_DATA_DIR) / "AssetData/FrameSetting.json");
    ASSERT_FALSE(sample.empty());
    writeText(packagedSettings(), sample);
    writeText(persistentSettings(),
              "{\"UseFrame\": false}");  // an older copy, replaced on every start
    bool started = false;
    LFrame::OnStartGame = FrameAction<>([&started] { started = true; });

    StartFramework();
    EXPECT_TRUE(Frame().isFrameInitDone);
    EXPECT_TRUE(started);
    EXPECT_TRUE(LFrame::IsUseFrame);
    // The copy replaced the older file (which would not have started the framework); then the
    // sample, a development build, had the resource start-up renew the persistent asset root.
    EXPECT_FALSE(std::filesystem::exists(persistentSettings()));
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "persistent/AssetData/File/BundleMap.json"));
    EXPECT_TRUE(LFrame::Resource().mAssetBundleManifest);
    EXPECT_TRUE(HasModule<LDownload>());
    EXPECT_TRUE(HasModule<LDebug>());  // the sample turns the log recorder on
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
}

TEST_F(LFrameStartupTest, UseFrameFalseKeepsTheFrameworkIdleWithOneWarning) {
    writeText(packagedSettings(),
              R"({"UseFrame": false, "mCommonSetting": {"UseRecordLog": true}})");
    ModuleA* a = nullptr;
    bool raised = false;
    LFrame::OnFrameInitDone = FrameAction<>([&raised] { raised = true; });
    LFrame::OnStartGame = FrameAction<>([&raised] { raised = true; });
    StartEngine();
    a = &LFrame::GetModule<ModuleA>();

    RunUntilStarted(1.0 / 60.0, 10);
    EXPECT_FALSE(Frame().isFrameInitDone);
    EXPECT_FALSE(LFrame::IsUseFrame);
    EXPECT_FALSE(raised);
    EXPECT_TRUE(a->ticks.empty());
    EXPECT_EQ(log_.count(engine::LogType::Warning, "LFrame not Use"), 1);
    EXPECT_TRUE(HasModule<LDownload>());  // made by the copy step, never started
    EXPECT_FALSE(HasModule<LDebug>());
}

TEST_F(LFrameStartupTest, WithoutThePackagedFileTheEarlierPersistentCopyIsUsed) {
    writeText(persistentSettings(),
              R"({"UseFrame": true, "mCommonSetting": {"UseRecordLog": false}})");

    StartFramework();
    EXPECT_TRUE(Frame().isFrameInitDone);
    EXPECT_FALSE(HasModule<LDebug>());  // the earlier copy turned the recorder off
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "err = "));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "LoadFileByPath Error srcPath = "));
    EXPECT_FALSE(
        log_.containsFragment(engine::LogType::Warning, "starting with the default settings"));
}

TEST_F(LFrameStartupTest, WithNoSettingsFileAnywhereTheDefaultsApplyWithAWarning) {
    StartFramework();
    EXPECT_TRUE(Frame().isFrameInitDone);
    EXPECT_TRUE(LFrame::IsUseFrame);
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Warning, "starting with the default settings"));
    EXPECT_EQ(HasModule<LDebug>(), LSetting::Common()->UseRecordLog);
}

}  // namespace
}  // namespace lframe::test
