// Two engines in a row in one process: the framework of the second starts fresh, with nothing
// of the first run's directories, records, preferences, subscribers, pools, forms or update state.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/LBase_Data.h"
#include "core/LData.h"
#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "media/SAudioInfo.h"
#include "settings/LDefine.h"
#include "settings/LPrefsData.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"
#include "ui/LForm.h"
#include "update/LVersionUpdate.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

int gTallyInits = 0;

class Tally : public LBase_Data {
public:
    bool Init() override {
        ++gTallyInits;
        return true;
    }
    int count = 0;
};

class TaskHost : public engine::Behaviour {};

engine::FrameTask AwaitToEnd(engine::FrameTask inner, bool* ended) {
    co_await std::move(inner);
    *ended = true;
}

enum class PrefsEvent { Any = 0 };

class FrameLifeTest : public FrameFixture {
protected:
    // A run's packaged settings: its own log folder name, and an asset server in its own tree
    // whose version equals the one the device recorded, so an update stops after the versions.
    static void PrepareRun(const fs::path& root, const std::string& logFolder) {
        writeText(root / "packaged/AssetData/FrameSetting.json",
                  R"({"mCommonSetting": {"UseRecordLog": false, "AppGameLogPath": ")" + logFolder +
                      R"("}, "mAssetSetting": {"IsDevelopVersion": false}, "mVerSionSetting": )"
                      R"({"HttpServerAssetRootUrl": "file://)" +
                      (root / "server").generic_string() + R"("}})");
        writeText(root / "server/VersionCode.json", "Android_1.0.0.3");
        writeText(root / "persistent/VersionCode.json", "Android_1.0.0.3");
    }

    void RunUpdate() {
        bool ended = false;
        auto host = engine::SceneObject::create("UpdateHost")->addComponent<TaskHost>();
        host->startTask(AwaitToEnd(LVersionUpdate::WaitAssetsUpdate(), &ended));
        for (int i = 0; i < 50 && !ended; ++i) RunFrame();
        ASSERT_TRUE(ended);
    }

    static int PrefsInt(const fs::path& root, const std::string& key) {
        const auto stored = LSerialize::LoadFromPath<LPrefsData_Serialize>(
            (root / "persistent/PrefsData.json").generic_string());
        return stored ? stored->GetInt(key, -1) : -1;
    }

    TempDir second_;
};

TEST_F(FrameLifeTest, ASecondEngineStartsAFreshFrameworkThatSeesNothingOfTheFirst) {
    // The first run: every kind of state the framework keeps, used.
    PrepareRun(root_.path(), "FirstLogs");
    int firstSubscriberCalls = 0;
    LFrame::OnFrameInitDone += FrameAction<>([&] { ++firstSubscriberCalls; });
    StartFramework();
    ASSERT_TRUE(Frame().isFrameInitDone);
    EXPECT_EQ(firstSubscriberCalls, 1);
    EXPECT_EQ(LDefine::FullPath::Persistent::AssetRoot(), root_.str() + "/persistent/AssetData");
    EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(), root_.str() + "/cache/FirstLogs");
    const std::weak_ptr<LSetting> firstSettings = LSerialize::Load<LSetting>(false);

    LPrefsData& prefs = LData::Cache().PrefsData();
    int firstPrefsCalls = 0;
    LFrameExtension::SetChangeEvent(
        prefs, FrameAction<LPrefsData&>([&](LPrefsData&) { ++firstPrefsCalls; }), true,
        PrefsEvent::Any);
    prefs.SetInt("coins", 5);
    EXPECT_EQ(firstPrefsCalls, 1);
    LData::GetData<Tally>().count = 3;
    SAudioInfo::Get()->Release();
    LFrame::Form().ResIdToResPath = FrameFunc<int, std::string>([](int) { return "forms/None"; });
    LFrame::Form().ShowUI(7);
    (void)LFrame::Time();
    RunFrame();
    RunUpdate();
    EXPECT_EQ(LVersionUpdate::mServerVer.VesionText(), "Android_1.0.0.3");
    ASSERT_EQ(LForm::mFormDic.size(), 1u);
    EXPECT_EQ(SAudioInfo::s_Rebuilders.FreeCount(), 1);
    EXPECT_GT(LTime::TimeInfo.ElapseSecond(), 0.0f);
    resetEngine();
    EXPECT_EQ(PrefsInt(root_.path(), "coins"), 5);  // saved at the first run's end

    // The second run, in other directories: nothing of the first is left before it starts...
    EXPECT_FALSE(LFrame::mInstance);
    EXPECT_TRUE(firstSettings.expired());
    EXPECT_TRUE(LForm::mFormDic.empty());
    EXPECT_TRUE(LForm::mCanvasDic.empty());
    EXPECT_EQ(SAudioInfo::s_Rebuilders.FreeCount(), 0);
    EXPECT_EQ(SAudioInfo::s_Rebuilders.popCount, 0);
    EXPECT_EQ(LVersionUpdate::mVersionStep, LDefine::VersionStep::First);
    EXPECT_EQ(LVersionUpdate::mServerVer.NumberText(), "0.0.0.0");
    EXPECT_EQ(LTime::TimeInfo.ElapseSecond(), 0.0f);

    // ...nor once it has started and is used.
    CopyPackagedSample(second_.path() / "packaged");
    PrepareRun(second_.path(), "SecondLogs");
    makeEngine(defaultConfig(second_.path()));
    StartFramework();
    ASSERT_TRUE(Frame().isFrameInitDone);
    EXPECT_EQ(firstSubscriberCalls, 1);
    EXPECT_EQ(LDefine::FullPath::Persistent::AssetRoot(), second_.str() + "/persistent/AssetData");
    EXPECT_EQ(LDefine::FullPath::Temporary::GameLog(), second_.str() + "/cache/SecondLogs");
    EXPECT_EQ(LData::Cache().PrefsData().GetInt("coins", -1), -1);
    LData::Cache().PrefsData().SetInt("coins", 1);
    EXPECT_EQ(firstPrefsCalls, 1);
    EXPECT_EQ(LData::GetData<Tally>().count, 0);
    EXPECT_EQ(gTallyInits, 2);
    EXPECT_TRUE(LForm::mFormDic.empty());
    resetEngine();
    EXPECT_EQ(PrefsInt(second_.path(), "coins"), 1);
    EXPECT_EQ(PrefsInt(root_.path(), "coins"), 5);  // the second run wrote nothing of the first's
}

}  // namespace
}  // namespace lframe::test
