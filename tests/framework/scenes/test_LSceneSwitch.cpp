// Scene switches on scene files in real bundles, loaded through the resource module: without and
// through the interim scene, the bundle users they take and give back, the logic's hooks, a
// scene that cannot be loaded, and the time a switch reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "core/LFrame.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/Engine.h"
#include "engine/object/Scene.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/LScenes.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

enum SceneIds { Boot = 1, Interim = 2, Lobby = 3, Arena = 4, Ghost = 5, Plain = 6 };

/// Journals each scene change clean-up with the interim bundle's users at that moment, and every
/// change of the scene module's State seen in its ticks.
class SwitchWatch final : public LBase_Module {
public:
    void CleanUpOnSceneChange() override {
        Record("CleanUpOnSceneChange interim.b users " + std::to_string(BundleUsers("interim.b")));
    }
    void Tick(STimeInfo) override {
        const int state = static_cast<int>(LFrame::Scenes().State());
        if (state != last_) Record("State " + std::to_string(state));
        last_ = state;
    }

private:
    int last_ = -1;
};

class LSceneSwitchTest : public SceneFixture {
protected:
    LSceneSwitchTest() {
        ListScenes({{"Boot", LogicSceneText("boot", Boot)}});
        PackageBundles({
            {"interim/Interim.scene", LogicSceneText("interim", Interim)},
            {"lobby/Lobby.scene", LogicSceneText("lobby", Lobby, 0.5f)},
            {"arena/Arena.scene", LogicSceneText("arena", Arena)},
            {"plain/Plain.scene", R"({"objects": [{"name": "Scenery"}]})"},
            {"ghost/Ghost.txt", "not a scene"},
        });
    }

    /// Starts the framework on the Boot scene and configures the scene module.
    LScenes& Start() {
        StartFramework();
        LScenes& scenes = Scenes();
        scenes.ResIdToResPath = FrameFunc<int, std::string>([](int id) -> std::string {
            switch (id) {
                case Interim: return "interim/Interim";
                case Lobby: return "lobby/Lobby";
                case Arena: return "arena/Arena";
                case Ghost: return "ghost/Ghost";
                case Plain: return "plain/Plain";
                default: return "";
            }
        });
        scenes.InterimSceneId = Interim;
        scenes.OnSceneLoadDone += FrameAction<>([] { Record("OnSceneLoadDone"); });
        LFrame::GetModule<SwitchWatch>();
        RunFrame();
        gJournal.clear();
        return scenes;
    }

    /// Runs frames until OnSceneLoadDone has been called `count` times (at most `limit`).
    void RunUntilDone(int count = 1, double seconds = 1.0 / 60.0, int limit = 400) {
        auto calls = [] {
            return static_cast<int>(
                std::count(gJournal.begin(), gJournal.end(), "OnSceneLoadDone"));
        };
        for (int i = 0; i < limit && calls() < count; ++i) RunFrame(seconds);
        ASSERT_EQ(calls(), count);
    }
};

TEST_F(LSceneSwitchTest, ADirectSwitchLoadsTheTargetWithoutCleanUpAndGivesTheLeftBundleBack) {
    LScenes& scenes = Start();
    LFrameAnalyse::mFPSPverflowCount = 5;

    scenes.LoadScene(Lobby, false);  // an interim scene is set, but not asked for
    RunUntilDone();
    EXPECT_EQ(gJournal,
              (Journal{"State 1", "lobby:Init", "State 2", "lobby:LoadBegin", "boot:Destroy",
                       "lobby:LoadEnd", "lobby:Start", "OnSceneLoadDone"}));
    EXPECT_EQ(scenes.RunningSceneID(), Lobby);
    EXPECT_EQ(engine_->activeScene().name(), "Lobby");
    EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"Logic", "UIRoot", "EffectRoot"}));
    EXPECT_EQ(scenes.ActiveScene().get(), ActiveLogic());
    ASSERT_EQ(scenes.mScenes.size(), 1u);
    EXPECT_EQ(scenes.mScenes[0].get(), &engine_->activeScene());
    EXPECT_EQ(BundleUsers("lobby.b"), 1);  // the first scene had no bundle to give back
    EXPECT_EQ(LFrameAnalyse::mFPSPverflowCount, 5);

    // The next switch gives the lobby's bundle user back once the arena is active.
    gJournal.clear();
    scenes.LoadScene(Arena, false);
    RunUntilDone();
    EXPECT_EQ(BundleUsers("lobby.b"), -1);  // no users left: unloaded and out of the table
    EXPECT_EQ(BundleUsers("arena.b"), 1);
    EXPECT_EQ(gJournal.front(), "State 1");

    // A scene without a logic: the arena's, leaving with its scene, is not started again.
    gJournal.clear();
    scenes.LoadScene(Plain, false);
    RunUntilDone();
    EXPECT_EQ(gJournal, (Journal{"State 1", "State 2", "arena:Destroy", "OnSceneLoadDone"}));
    EXPECT_FALSE(scenes.ActiveScene());
    EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"Scenery"}));
}

TEST_F(LSceneSwitchTest, ASwitchThroughTheInterimSceneCleansUpBetweenTheTwoScenes) {
    LScenes& scenes = Start();
    LFrameAnalyse::mFPSPverflowCount = 5;

    scenes.LoadScene(Lobby, true);
    RunUntilDone();
    // The interim bundle's user is given back after the interim scene started and before the
    // target loads, then the modules clean up.
    EXPECT_EQ(gJournal, (Journal{"State 0", "interim:Init", "State 2", "interim:LoadBegin",
                                 "boot:Destroy", "interim:LoadEnd", "interim:Start",
                                 "CleanUpOnSceneChange interim.b users -1", "State 1", "lobby:Init",
                                 "State 2", "lobby:LoadBegin", "interim:Destroy", "lobby:LoadEnd",
                                 "lobby:Start", "OnSceneLoadDone"}));
    EXPECT_EQ(LFrameAnalyse::mFPSPverflowCount, 0);
    EXPECT_EQ(scenes.RunningSceneID(), Lobby);
    EXPECT_EQ(engine_->activeScene().name(), "Lobby");
    EXPECT_EQ(BundleUsers("lobby.b"), 1);
    EXPECT_EQ(scenes.mScenes.size(), 1u);
    EXPECT_EQ(engine_->sceneManager().loadedSceneCount(), 1u);
}

TEST_F(LSceneSwitchTest, AnInterimIdOfZeroMakesTheSwitchDirect) {
    LScenes& scenes = Start();
    scenes.InterimSceneId = 0;
    scenes.LoadScene(Arena, true);
    RunUntilDone();
    EXPECT_EQ(gJournal.front(), "State 1");
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), "interim:Init"), 0);
    EXPECT_EQ(engine_->activeScene().name(), "Arena");
}

TEST_F(LSceneSwitchTest, ASceneTheEngineCannotLoadEndsTheSwitchAndMayBeAskedForAgain) {
    LScenes& scenes = Start();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        scenes.LoadScene(Ghost, false);
        RunUntilDone(attempt);
        EXPECT_EQ(log_.count(engine::LogType::Error, "LoadScene failed name = Ghost"), attempt);
        EXPECT_EQ(BundleUsers("ghost.b"), -1);  // its bundle user went back
        EXPECT_EQ(scenes.RunningSceneID(), Boot);
        EXPECT_EQ(engine_->activeScene().name(), "Boot");
    }
    EXPECT_EQ(log_.count(engine::LogType::Error, "not allow Load again"), 0);

    // Through the interim scene, a failing target leaves the interim scene active.
    gJournal.clear();
    scenes.LoadScene(Ghost, true);
    RunUntilDone();
    EXPECT_EQ(scenes.RunningSceneID(), Interim);
    EXPECT_EQ(engine_->activeScene().name(), "Interim");
    EXPECT_EQ(BundleUsers("interim.b"), -1);
}

TEST_F(LSceneSwitchTest, TheReportedTimeIsRealTimeWhateverTheTimeScale) {
    LScenes& scenes = Start();
    engine_->setTimeScale(0.5f);
    scenes.LoadScene(Lobby, false);  // the lobby loads its objects for 0.5 s of game time
    RunUntilDone(1, 0.01);
    std::string reported;
    for (const std::string& text : log_.texts(engine::LogType::Log))
        if (text.rfind("LoadScene TimeUse ", 0) == 0) reported = text.substr(18);
    ASSERT_FALSE(reported.empty());
    const float seconds = std::stof(reported);
    EXPECT_GE(seconds, 1.0f);
    EXPECT_LE(seconds, 1.2f);
}

}  // namespace
}  // namespace lframe::test
