// The scene module: the first scene's logic, refusals and missing paths, the smoothed progress,
// the frame root's restart and forced clean-up, and the ticks of the current logic.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "core/LFrame.h"
#include "engine/Engine.h"
#include "engine/object/Scene.h"
#include "engine/platform/Random.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/LScenes.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

class LScenesTest : public SceneFixture {};

TEST_F(LScenesTest, TheFirstScenesLogicRegistersWhenCreatedAndTheStartUpStartsIt) {
    struct Case {
        int sceneId;
        int running;
    };
    // Id 0 runs beside 7 because the logic must register and start in the same way even when the
    // running id reads 0.
    for (const Case c : {Case{7, 7}, Case{0, 0}}) {
        SCOPED_TRACE(c.sceneId);
        makeEngine(defaultConfig());
        // Cleared only after the new engine is made, so nothing journalled during the previous
        // pass or the replacement of its engine reaches the comparisons below.
        gJournal.clear();
        ListScenes({{"Boot", LogicSceneText("boot", c.sceneId)}});
        StartEngine();
        // Opened with the engine, before any frame: the logic is registered, not started.
        EXPECT_EQ(gJournal, (Journal{"boot:Init"}));
        LScenes& scenes = Scenes();
        EXPECT_EQ(scenes.ActiveScene().get(), ActiveLogic());
        EXPECT_EQ(scenes.RunningSceneID(), c.running);
        EXPECT_EQ(scenes.State(), SCENE_LOAD_STATE_T::SceneLoaded);
        ASSERT_EQ(scenes.mScenes.size(), 1u);
        EXPECT_EQ(scenes.mScenes[0].get(), &engine_->activeScene());

        RunUntilStarted();
        EXPECT_EQ(gJournal, (Journal{"boot:Init", "boot:Start"}));
        EXPECT_EQ(ActiveRoots(), (std::vector<std::string>{"Logic", "UIRoot", "EffectRoot"}));
        // Compares identity, not just the name: the logic's UIRoot must be the very object at
        // index 1, directly behind "Logic".
        EXPECT_EQ(&ActiveLogic()->UIRoot()->sceneObject(), engine_->activeScene().rootObjects()[1]);
        EXPECT_EQ(ActiveLogic()->EffectRoot()->sceneObject().name(), "EffectRoot");
    }
}

TEST_F(LScenesTest, ASwitchToTheRunningSceneIsRefusedAndOnlyResetsTheProgress) {
    StartFramework();
    LScenes& scenes = Scenes();
    int done = 0;
    scenes.OnSceneLoadDone += FrameAction<>([&done] { ++done; });
    // Each value is set so that the refusal's effect on it can be told: the id equals the one
    // asked for next, the progress must drop from 0.5 to 0, and the state must stay at
    // SceneLoading.
    scenes.SetRunningSceneID(4);
    scenes.SetLoadProgress(0.5f);
    scenes.SetState(SCENE_LOAD_STATE_T::SceneLoading);

    scenes.LoadScene(4, true);
    RunFrame();
    EXPECT_EQ(log_.count(engine::LogType::Error, "not allow Load again"), 1);
    EXPECT_EQ(scenes.LoadProgress(), 0.0f);
    EXPECT_EQ(scenes.RunningSceneID(), 4);
    EXPECT_EQ(scenes.State(), SCENE_LOAD_STATE_T::SceneLoading);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(log_.containsFragment(engine::LogType::Log, "LoadScene TimeUse"));
}

TEST_F(LScenesTest, ASceneIdWithoutAResourcePathWarnsAndTheSwitchStillEnds) {
    StartFramework();
    LScenes& scenes = Scenes();
    // A scoped enum does not convert to int implicitly, so this also covers LoadScene taking a
    // project's own enum; Lobby must arrive as id 3, as the second warning confirms.
    enum class SceneIds { Lobby = 3 };
    int done = 0;
    scenes.OnSceneLoadDone += FrameAction<>([&done] { ++done; });
    scenes.InterimSceneId = 9;
    scenes.ResIdToResPath = FrameFunc<int, std::string>([](int) { return std::string(); });

    scenes.LoadScene(SceneIds::Lobby, true);
    for (int i = 0; i < 5; ++i) RunFrame();
    // Both the interim scene and the target have no path; the switch goes through to the end.
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "Scene Respath is null id = 9"));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "Scene Respath is null id = 3"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Log, "LoadScene TimeUse "));
    EXPECT_EQ(done, 1);
    // The target's id is taken over although no scene was opened for it, and the state stays at
    // SceneLoading instead of reaching SceneLoaded.
    EXPECT_EQ(scenes.RunningSceneID(), 3);
    EXPECT_EQ(scenes.State(), SCENE_LOAD_STATE_T::SceneLoading);
}

TEST_F(LScenesTest, SmoothWaitFillsTheBarInFiveToAHundredStepsOverTwoToTwoPointFourSeconds) {
    StartFramework();
    LScenes& scenes = Scenes();
    // The number and length of the steps are random. Fixed seeds make each run repeatable, and
    // several of them check the bounds on more than one sequence.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        scenes.SetLoadProgress(0.0f);
        // Much shorter than the smallest wait: a step of 0.02 s spans about 20 frames, so no
        // progress value can come and go between two samples.
        const double dt = 0.001;
        auto task = scenes.startTask(scenes.SmoothWait(2.0f, 1.0f));
        const double start = engine_->time().time;
        // A set keeps one entry for a value seen in many frames. It begins with the starting
        // value, which is why one is subtracted below: six different values mean five steps.
        std::set<float> seen{scenes.LoadProgress()};
        while (task.isRunning()) {
            step(dt);
            seen.insert(scenes.LoadProgress());
        }
        // Each step waits at least 0.02 s, so every step shows in some frame.
        const double elapsed = engine_->time().time - start;
        const int steps = static_cast<int>(seen.size()) - 1;
        EXPECT_EQ(scenes.LoadProgress(), 1.0f);
        EXPECT_GE(steps, 5);
        EXPECT_LE(steps, 100);
        EXPECT_GE(elapsed, 2.0);
        // Every wait may overrun by up to one frame, so the allowance grows with the steps: 5
        // steps allow 2.405 s, 100 steps allow 2.5 s.
        EXPECT_LE(elapsed, 2.4 + steps * dt);  // each wait ends on the first frame past it
    }
}

TEST_F(LScenesTest, SmoothWaitEndsAtOnceWithoutTimeAndAtFullProgressForARateAboveOne) {
    StartFramework();
    LScenes& scenes = Scenes();
    scenes.SetLoadProgress(0.3f);
    // No frame is run between the start and the check, so with zero time the task must finish
    // inside startTask itself and leave the progress at 0.3.
    EXPECT_FALSE(scenes.startTask(scenes.SmoothWait(0.0f, 1.0f)).isRunning());
    EXPECT_EQ(scenes.LoadProgress(), 0.3f);

    auto task = scenes.startTask(scenes.SmoothWait(1.0f, 1.5f));
    // The cap of 600 frames of 0.01 s gives 6 s for a wait of 1 s, so a task that never ended
    // would fail the next check instead of hanging the test.
    for (int i = 0; i < 600 && task.isRunning(); ++i) step(0.01);
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(scenes.LoadProgress(), 1.0f);
}

TEST_F(LScenesTest, ARestartKeepsTheOnlySceneAndStartsItsLogicAgain) {
    ListScenes({{"Boot", LogicSceneText("boot", 1)}});
    StartFramework();
    JournalLogic* logic = ActiveLogic();
    // The old root stays in the scene after the restart, so its address cannot be reused and
    // comparing pointers later reliably tells the new root from it.
    engine::Transform* firstRoot = logic->UIRoot();
    gJournal.clear();

    LFrame::ReStartGame();
    // The engine refuses to unload the only loaded scene; its logic starts a second time.
    EXPECT_TRUE(log_.contains(engine::LogType::Error,
                              "The scene Boot cannot be unloaded: it is the only loaded scene"));
    EXPECT_EQ(gJournal, (Journal{"boot:Start"}));
    // Starting the logic again appends a second pair of roots without removing the first. The
    // logic then refers to the new pair, whose UIRoot is at index 3.
    EXPECT_EQ(ActiveRoots(),
              (std::vector<std::string>{"Logic", "UIRoot", "EffectRoot", "UIRoot", "EffectRoot"}));
    EXPECT_NE(logic->UIRoot(), firstRoot);
    EXPECT_EQ(&logic->UIRoot()->sceneObject(), engine_->activeScene().rootObjects()[3]);
}

TEST_F(LScenesTest, AForcedCleanUpMakesAnEmptySceneActiveAndUnloadsTheOneBefore) {
    ListScenes({{"Boot", LogicSceneText("boot", 1)}});
    StartFramework();
    // The Ref turns false once the scene is gone, so it can follow the unload across the frame
    // boundary without touching a deleted scene.
    engine::Ref<engine::Scene> boot = engine_->activeScene();
    int loaded = 0;
    // Subscribed after the start-up, so the load of Boot is not counted. The count must stay 0:
    // making EmptyScene active raises no scene-loaded event.
    engine_->sceneManager().addSceneLoaded(
        [&loaded](engine::Scene&, engine::LoadSceneMode) { ++loaded; });
    gJournal.clear();

    LFrame::CleanUp_Force();
    EXPECT_EQ(engine_->activeScene().name(), "EmptyScene");
    EXPECT_FALSE(Scenes().ActiveScene());
    EXPECT_TRUE(Scenes().mScenes.empty());
    EXPECT_TRUE(boot);  // its unload ends with the frame
    RunFrame();
    EXPECT_FALSE(boot);
    EXPECT_EQ(gJournal, (Journal{"boot:Destroy"}));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Scenes().State(), SCENE_LOAD_STATE_T::SceneLoaded);
}

TEST_F(LScenesTest, TheCurrentLogicIsTickedWithTheModulesTicksAndAReplacedOneIsNot) {
    ListScenes({{"Boot", LogicSceneText("boot", 1)}});
    StartFramework();
    JournalLogic* boot = ActiveLogic();
    LScenes& scenes = Scenes();
    scenes.SetTickLogicScale(0.5f);
    // Start-up has already ticked the logic, so the checks count from this value instead of from
    // zero.
    const int ticks = boot->ticks;
    RunFrame();
    EXPECT_EQ(boot->ticks, ticks + 1);
    EXPECT_EQ(boot->lastLogicScale, 0.5f);
    // This stops OnSceneLogicTick only. OnSceneTick goes on, so after the next frame `ticks` has
    // risen by two in all while `logicTicks` stands still.
    scenes.SetTickLogicActive(false);
    const int logicTicks = boot->logicTicks;
    RunFrame();
    EXPECT_EQ(boot->ticks, ticks + 2);
    EXPECT_EQ(boot->logicTicks, logicTicks);

    // Another logic registers: the first one gets nothing more.
    auto other = engine::SceneObject::create("Other");
    // Adding the component is enough to register it; no scene is loaded and StartSceneLogic is not
    // called. The first logic still exists in its scene, so its unchanged count means that it was
    // replaced, not destroyed.
    auto& second = *other->addComponent<JournalLogic>();
    EXPECT_EQ(scenes.ActiveScene().get(), &second);
    RunFrame();
    EXPECT_EQ(boot->ticks, ticks + 2);
    EXPECT_EQ(second.ticks, 1);
}

}  // namespace
}  // namespace lframe::test
