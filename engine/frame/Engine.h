// The engine: one instance, one main thread, a fixed frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/frame/Clock.h"
#include "engine/frame/FrameTime.h"
#include "engine/frame/MainThreadQueue.h"
#include "engine/object/Ref.h"
#include "engine/frame/WorkerPool.h"

namespace engine {

class Behaviour;
class Component;
class EngineSystem;
class Scene;
class SceneObject;
class TaskScheduler;
class DelayedCalls;

/// Settings of an engine instance.
struct EngineConfig {
    AppConfig app;
    /// Where real time comes from; a RealClock when left empty.
    std::shared_ptr<Clock> clock;
    /// Longest frame the game sees: a longer real gap (a breakpoint, a stall) is cut to this in
    /// deltaTime and unscaledDeltaTime, so physics and tweens do not leap. Real time is never cut.
    /// 0 turns the cap off.
    double maximumDeltaTime = 1.0 / 3.0;
    std::size_t workerThreads = 4;
};

/// The engine. Exactly one exists at a time; it owns the scenes, the frame loop, frame tasks,
/// delayed calls, the main-thread queue and the workers.
///
/// One frame (runFrame) runs, in this order:
///  1. advance the clock: frame count, delta time (scaled by the time scale), unscaled delta,
///     real time since start, smoothed delta;
///  2. input: EngineSystem::onInput;
///  3. the main-thread queue (background completions), pending log messages from other
///     threads, then EngineSystem::onCompletions;
///  4. onStart of behaviours not yet started;
///  5. onUpdate of enabled, started behaviours on active objects, in the order they were added;
///  6. frame tasks whose wait is over, in the order they were started;
///  7. due delayed calls, then EngineSystem::onTweens;
///  8. onLateUpdate, in the same order as step 5;
///  9. EngineSystem::onRender;
/// 10. end of frame: tasks waiting for it, then deferred destroys, then
///     EngineSystem::onEndOfFrame; memory of destroyed objects is released last.
///
/// \code
///   auto clock = std::make_shared<engine::ManualClock>();
///   engine::Engine engine({.app = appConfig, .clock = clock});
///   engine.addStartupHook(&lframe::LFrame::OnRuntimeInitialize);
///   engine.start();
///   engine.step(1.0 / 60, 600);   // ten seconds of frames
///   engine.shutdown();
/// \endcode
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now, or nullptr.
    [[nodiscard]] static Engine* current() noexcept;
    /// The engine that exists now; throws engine::Error when there is none.
    [[nodiscard]] static Engine& instance();

    /// Hooks run once by start(), in the order added, before the first frame and scene.
    void addStartupHook(std::function<void()> hook);
    /// Runs the start-up hooks (once; later calls do nothing).
    void start();
    [[nodiscard]] bool isStarted() const noexcept { return started_; }

    void runFrame();
    /// Manual clock only: `frames` times, advance the clock by `seconds` and run a frame.
    void step(double seconds, int frames = 1);
    /// Runs frames until Application::quit() is asked or `maxFrames` (0 = no limit) have run.
    void runUntilQuit(std::int64_t maxFrames = 0);

    /// Destroys every object (active scenes first, the kept-alive scene last) so destroyed
    /// callbacks run, ends every frame task, finishes the workers' queued jobs and delivers what
    /// they posted. The destructor calls it when it has not run.
    void shutdown();
    [[nodiscard]] bool isShutDown() const noexcept { return shutDown_; }

    [[nodiscard]] const FrameTime& time() const noexcept { return time_; }
    [[nodiscard]] float timeScale() const noexcept { return time_.timeScale; }
    void setTimeScale(float scale) noexcept { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Which frame step is running now (1–10), 0 between frames.
    [[nodiscard]] int currentStep() const noexcept { return step_; }

    [[nodiscard]] Clock& clock() noexcept { return *clock_; }
    [[nodiscard]] MainThreadQueue& mainThreadQueue() noexcept { return queue_; }
    [[nodiscard]] WorkerPool& workers() noexcept { return *workers_; }
    [[nodiscard]] TaskScheduler& tasks() noexcept { return *tasks_; }
    [[nodiscard]] DelayedCalls& delayedCalls() noexcept { return *delayedCalls_; }

    [[nodiscard]] Scene& activeScene() noexcept { return *activeScene_; }
    [[nodiscard]] Scene& keptAliveScene() noexcept { return *keptAlive_; }
    /// A new, empty, loaded scene.
    Scene& createScene(std::string name);
    void setActiveScene(Scene& scene) noexcept { activeScene_ = &scene; }
    /// Destroys the scene's objects now and forgets the scene. The kept-alive scene stays.
    void unloadScene(Scene& scene);
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& scenes() const noexcept { return scenes_; }

    /// The engine does not own systems; remove them before they go away.
    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);

private:
    friend class Lifecycle;

    void advanceClock();
    void startPending();
    void runUpdates(bool late);
    void endOfFrame();
    void destroyAllObjects();

    EngineConfig config_;
    std::shared_ptr<Clock> clock_;
    FrameTime time_;
    double lastClock_ = 0.0;
    double clockStart_ = 0.0;
    int step_ = 0;
    bool started_ = false;
    bool shutDown_ = false;
    std::vector<std::function<void()>> startupHooks_;

    MainThreadQueue queue_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptAlive_ = nullptr;
    int nextSceneHandle_ = 1;

    // Behaviours in the order they were added, one list per pass (update, late update). A
    // behaviour leaves a list when destroyed or when it turns out not to override that callback;
    // its slot is null until the list is compacted at the end of the frame.
    std::vector<Behaviour*> passLists_[2];
    bool passListsHaveHoles_ = false;
    std::vector<Behaviour*> pendingStart_;
    // Deferred destroys, in request order.
    std::vector<Ref<Object>> destroyQueue_;
    // Destroyed objects whose memory is released at the end of the frame.
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

}  // namespace engine
