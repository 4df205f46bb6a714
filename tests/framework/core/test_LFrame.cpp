// The frame root: start-up hook, module creation and start order, the per-frame module tick,
// the time record handed to modules, exceptions in ticks and in the start-up task, clean-up.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LData.h"
#include "core/LFrame.h"
#include "core/StartupHooks.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

class LFrameTest : public FrameFixture {};

TEST_F(LFrameTest, StartupHookMakesKeptAliveRootAndModulesOnChildrenNamedAfterTheirType) {
    // The hook has to be registered before the engine starts, since starting is what makes it
    // create the root.
    registerStartupHooks(*engine_);
    engine_->start();

    ASSERT_TRUE(LFrame::mInstance);
    engine::SceneObject& root = Frame().sceneObject();
    EXPECT_EQ(root.name(), "LFrame");
    EXPECT_TRUE(root.isKeptAlive());
    EXPECT_EQ(root.getComponent<LFrame>(), LFrame::mInstance.get());

    ModuleA& a = LFrame::GetModule<ModuleA>();
    LTime& time = LFrame::Time();
    // The first request creates a module and later requests return that same object, so callers
    // may ask repeatedly without adding modules.
    EXPECT_EQ(&LFrame::GetModule<ModuleA>(), &a);
    EXPECT_EQ(&LFrame::Time(), &time);
    EXPECT_EQ(a.sceneObject().name(), "ModuleA");
    EXPECT_EQ(time.sceneObject().name(), "LTime");
    EXPECT_EQ(a.sceneObject().parent(), &root);
    EXPECT_EQ(root.findChild("LTime"), &time.sceneObject());
    // ModuleA and LTime are counted. The repeated requests above and the root itself add nothing.
    EXPECT_EQ(Frame().m_Modules.Count(), 2);

    // Registered but neither started nor ticked before the start-up task has run.
    EXPECT_EQ(gJournal, (Journal{"A:OnLogicInit"}));
    EXPECT_FALSE(Frame().isFrameInitDone);
}

TEST_F(LFrameTest, StartupLogsTheTwoDataPathsInOrder) {
    StartFramework();
    // The whole list is compared, so one more message at Log level during start-up would fail this
    // test.
    EXPECT_EQ(log_.texts(engine::LogType::Log),
              (std::vector<std::string>{engine::Application::appDataPath().string(),
                                        engine::Application::packagedDataPath().string()}));
}

TEST_F(LFrameTest, ModulesStartInCreationOrderIncludingOnesCreatedWhileStarting) {
    StartEngine();
    ModuleA& a = LFrame::GetModule<ModuleA>();
    LFrame::GetModule<ModuleB>();
    // The hook runs inside A's StartLogic, while the start-up pass is still going through the
    // modules. This creates C after B in the list.
    a.onStartLogic = [] { LFrame::GetModule<ModuleC>(); };
    LFrame::OnFrameInitDone = FrameAction<>([] { Record("OnFrameInitDone"); });
    LFrame::OnStartGame = FrameAction<>([] { Record("OnStartGame"); });

    RunUntilStarted();
    EXPECT_TRUE(Frame().isFrameInitDone);
    // Modules made before start-up get OnLogicStart from the engine first; C, made inside A's
    // StartLogic, is appended and started by the same pass, before the start callbacks.
    EXPECT_EQ(gJournal, (Journal{"A:OnLogicInit", "B:OnLogicInit", "A:OnLogicStart",
                                 "B:OnLogicStart", "A:StartLogic", "C:OnLogicInit", "B:StartLogic",
                                 "C:StartLogic", "OnFrameInitDone", "OnStartGame"}));

    gJournal.clear();
    // C was created too late for the engine's earlier round of OnLogicStart calls, so it gets its
    // own in the next frame, ahead of the first ticks.
    Journal next{"C:OnLogicStart", NextTick("A"), NextTick("B"), NextTick("C")};
    step();
    EXPECT_EQ(gJournal, next);
}

TEST_F(LFrameTest, ModuleRequestedAfterStartupIsStartedInsideTheRequest) {
    StartFramework();
    gJournal.clear();

    LFrame::GetModule<ModuleD>();
    // Both entries are there before any frame has run, so the caller gets back a module that is
    // already started.
    EXPECT_EQ(gJournal, (Journal{"D:OnLogicInit", "D:StartLogic"}));

    // OnLogicStart comes from the engine in the next frame. A late module therefore sees
    // StartLogic before OnLogicStart, the reverse of modules made before start-up.
    Journal next{"D:OnLogicInit", "D:StartLogic", "D:OnLogicStart", NextTick("D")};
    step();
    EXPECT_EQ(gJournal, next);
}

TEST_F(LFrameTest, ModuleRequestedWhileAnotherTicksIsTickedLaterInTheSameFrame) {
    StartEngine();
    ModuleA& a = LFrame::GetModule<ModuleA>();
    // The hook runs on each tick of A, but only the first request creates B.
    a.onTick = [](STimeInfo) { LFrame::GetModule<ModuleB>(); };
    RunUntilStarted();
    gJournal.clear();
    const int modules = Frame().m_Modules.Count();

    // B joins the end of the list while the pass is at A, so the same pass still reaches it. B is
    // started before its first tick.
    Journal next{NextTick("A"), "B:OnLogicInit", "B:StartLogic", NextTick("B")};
    step();
    EXPECT_EQ(gJournal, next);
    EXPECT_EQ(Frame().m_Modules.Count(), modules + 1);
}

TEST_F(LFrameTest, CreateModuleOfARegisteredTypeMakesAnUnregisteredModuleThatIsNeverTicked) {
    StartFramework();
    ModuleA& first = LFrame::GetModule<ModuleA>();
    const int modules = Frame().m_Modules.Count();
    ModuleA& second = Frame().CreateModule<ModuleA>();

    EXPECT_NE(&first, &second);
    // The new object does not replace the registered one, so GetModule still returns the first and
    // the module count stays the same.
    EXPECT_EQ(&LFrame::GetModule<ModuleA>(), &first);
    EXPECT_EQ(Frame().m_Modules.Count(), modules);
    step(1.0 / 60.0, 3);
    EXPECT_EQ(first.ticks.size(), 3u);
    EXPECT_TRUE(second.ticks.empty());
}

TEST_F(LFrameTest, ModulesBeforeTheTimeModuleSeeThePreviousFramesTimeAndZeroBeforeItExists) {
    StartEngine();
    ModuleA& before = LFrame::GetModule<ModuleA>();
    RunUntilStarted(0.1);
    step(0.1);  // the first ticked frame: no LTime yet
    ASSERT_EQ(before.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(before.ticks[0]._ElapseSecond, 0.0f);
    EXPECT_FLOAT_EQ(before.ticks[0].TickScale, 0.0f);
    EXPECT_FLOAT_EQ(before.ticks[0].ElapseSecond(), 0.0f);

    // Creating LTime and then B after A fixes the tick order as A, LTime, B. The readings below
    // depend on that order.
    LFrame::Time();
    ModuleB& after = LFrame::GetModule<ModuleB>();
    // The two frames have different lengths, so a reading of 0.2 or 0.05 shows which frame it was
    // taken from.
    step(0.2);
    step(0.05);
    // A has one tick more than B because it was already there in the first ticked frame.
    ASSERT_EQ(before.ticks.size(), 3u);
    ASSERT_EQ(after.ticks.size(), 2u);
    // Next frame: A is ticked before LTime's first sample; B after it.
    EXPECT_FLOAT_EQ(before.ticks[1].ElapseSecond(), 0.0f);
    EXPECT_FLOAT_EQ(after.ticks[0]._ElapseSecond, 0.2f);
    EXPECT_FLOAT_EQ(after.ticks[0].TickScale, 1.0f);
    // The frame after: A gets the previous frame's record, B its own.
    EXPECT_FLOAT_EQ(before.ticks[2]._ElapseSecond, 0.2f);
    EXPECT_FLOAT_EQ(before.ticks[2].TickScale, 1.0f);
    EXPECT_FLOAT_EQ(after.ticks[1]._ElapseSecond, 0.05f);
}

TEST_F(LFrameTest, ExceptionInATickSkipsTheLaterModulesForThatFrameOnly) {
    StartEngine();
    LFrame::GetModule<ModuleA>();
    ModuleB& b = LFrame::GetModule<ModuleB>();
    LFrame::GetModule<ModuleC>();
    const std::int64_t started = RunUntilStarted();
    b.onTick = [started](STimeInfo) {
        // Only the first frame after start-up throws. The start frame is captured by value, so
        // later ticks compare with the same number and pass.
        if (engine::Time::frameCount() == started + 1) throw std::runtime_error("tick failed");
    };
    gJournal.clear();

    // B is expected although it throws, because its tick is recorded before the hook runs. C is
    // missing from this frame, and all three appear in the next.
    Journal expected{NextTick("A"), NextTick("B")};
    step();
    for (const char* m : {"A", "B", "C"}) expected.push_back(NextTick(m));
    step();
    EXPECT_EQ(gJournal, expected);
    // The exception is logged and does not leave step(), so the second frame could run.
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "tick failed"));
}

TEST_F(LFrameTest, ExceptionInTheStartupTaskLeavesTheFrameworkNotStartedAndUnticked) {
    StartEngine();
    LFrame::GetModule<ModuleA>();
    ModuleB& b = LFrame::GetModule<ModuleB>();
    LFrame::GetModule<ModuleC>();
    b.onStartLogic = [] { throw std::runtime_error("start failed"); };
    // One flag serves both callbacks, as neither may run when start-up fails.
    bool raised = false;
    LFrame::OnFrameInitDone = FrameAction<>([&raised] { raised = true; });
    LFrame::OnStartGame = FrameAction<>([&raised] { raised = true; });

    RunUntilStarted(1.0 / 60.0, 10);
    EXPECT_FALSE(Frame().isFrameInitDone);
    EXPECT_FALSE(raised);
    // C gets OnLogicStart, which the engine calls, but no StartLogic, because the start-up task
    // ended at B. B's own StartLogic is recorded before its hook throws.
    EXPECT_EQ(gJournal,
              (Journal{"A:OnLogicInit", "B:OnLogicInit", "C:OnLogicInit", "A:OnLogicStart",
                       "B:OnLogicStart", "C:OnLogicStart", "A:StartLogic", "B:StartLogic"}));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "start failed"));

    // Nor is a module requested later started.
    gJournal.clear();
    LFrame::GetModule<ModuleD>();
    // A late request starts the module only once start-up has completed. Here it never does, so
    // the module is created and initialised but gets no StartLogic.
    EXPECT_EQ(gJournal, (Journal{"D:OnLogicInit"}));
}

class ScoreData : public LBase_Data {
public:
    // Writes to the same journal as the modules, so that the order between modules and data
    // records can be checked.
    void CleanUp() override { Record("ScoreData:CleanUp"); }
};

// A file that does not exist gives an empty string, because a stream that failed to open ends at
// once. Callers can therefore use "" to check that nothing has been written.
std::string ReadPrefsFile(const std::filesystem::path& persistent) {
    std::ifstream in(persistent / "PrefsData.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(LFrameTest, CleanUpsGoToEveryModuleInCreationOrderThenToTheDataRecords) {
    StartFramework();
    // B is created before A on purpose, so that creation order differs from alphabetical order in
    // the expected journal.
    LFrame::GetModule<ModuleB>();
    LFrame::GetModule<ModuleA>();
    LData::GetData<ScoreData>();
    LSerialize::Load<LPrefsData_Serialize>(false)->SetInt("restarts", 1);
    gJournal.clear();

    // A scene change cleans only the modules. The restart cleans the modules again through CleanUp
    // and then the data records, which is why ScoreData appears once, at the end.
    LFrame::CleanUpOnSceneChange();
    LFrame::ReStartGame();
    EXPECT_EQ(gJournal, (Journal{"B:CleanUpOnSceneChange", "A:CleanUpOnSceneChange", "B:CleanUp",
                                 "A:CleanUp", "ScoreData:CleanUp"}));
    // The restart saves the preferences.
    EXPECT_NE(ReadPrefsFile(root_.path() / "persistent").find("restarts"), std::string::npos);
}

TEST_F(LFrameTest, AppEndSavesThePreferences) {
    StartFramework();
    LSerialize::Load<LPrefsData_Serialize>(false)->SetString("player", "Ann");
    // Setting a value changes only the record in memory. The file is still empty or absent here,
    // so what is found later must come from the shutdown.
    EXPECT_EQ(ReadPrefsFile(root_.path() / "persistent"), "");

    engine_->shutdown();
    EXPECT_FALSE(LFrame::mInstance);
    // The path comes from the test's own directory and not from the engine, which has already shut
    // down.
    const std::string saved = ReadPrefsFile(root_.path() / "persistent");
    EXPECT_NE(saved.find("player"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Ann"), std::string::npos) << saved;
}

TEST_F(LFrameTest, QuitApplicationAsksTheHostToEnd) {
    StartFramework();
    // Checked first so that the later true is known to come from the call and not from start-up.
    EXPECT_FALSE(engine::Application::isQuitRequested());
    LFrame::QuitApplication();
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

}  // namespace
}  // namespace lframe::test
