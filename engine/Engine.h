// The engine: one instance, one main thread, a fixed frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fwd.h"
#include "engine/frame/Clock.h"
#include "engine/frame/FramePhase.h"
#include "engine/frame/FrameTime.h"
#include "engine/frame/MainThreadQueue.h"
#include "engine/frame/WorkerPool.h"
#include "engine/object/Ref.h"
#include "engine/object/detail/UpdatePass.h"
#include "engine/platform/Application.h"

namespace engine {

class TaskScheduler;
class DelayedCalls;
class TweenRunner;
class CanvasUpdate;
class MediaSystems;
class SceneManager;
class InputSystem;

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
/// delayed calls, the main-thread queue, the workers and the media systems.
///
/// One frame (runFrame) runs these phases (FramePhase), in this order:
///  1. Clock: frame count, delta time (scaled by the time scale), unscaled delta, real time since
///     start, smoothed delta;
///  2. Input: this frame's input state (touches, mouse, keys, typed text), built by the input
///     system (input(), the first system of the phase) from the host's events and feeds;
///  3. Completions: the main-thread queue (background completions), then pending log messages
///     from other threads, then scene loads that are ready (sceneManager(): objects created,
///     scene callbacks); then the audio mix up to this frame's time and the video players
///     (media(), the first systems of the phase);
///  4. Start: onStart of behaviours not yet started;
///  5. Update: onUpdate of enabled, started behaviours on active objects, in the order they were
///     added; then the current UI event system processes the frame's input (the input system,
///     the first system of the phase): update-selected, move/submit/cancel, pointer events
///     (engine/input/EventSystem.h), so that onLateUpdate sees what the UI did with it;
///  6. Tasks: frame tasks whose wait is over, in the order they were started;
///  7. DelayedCalls: due delayed calls; then the animators advance and write their targets
///     (media(), the first system of the phase), then the phase's other systems (tweens);
///  8. LateUpdate: onLateUpdate, in the same order as Update;
///  9. Render: particle systems simulate (media(), the first system of the phase), then canvas
///     update and drawing, by the phase's other systems;
/// 10. EndOfFrame: tasks waiting for the end of the frame, then deferred destroys, then the
///     scene unloads asked for (sceneManager()); memory of destroyed objects and unloaded
///     scenes is released last, after the phase's systems.
/// start() runs the start-up hooks and then opens the first scene of the packaged build's scene
/// list, when there is one, before the first frame.
/// At the end of each phase the EngineSystems added for it run (see EngineSystem.h).
///
/// \code
///   auto clock = std::make_shared<engine::ManualClock>();
///   engine::Engine engine({.app = appConfig, .clock = clock});
///   engine.addStartupHook([] { engine::SceneObject::create("Game")->addComponent<Game>(); });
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

    /// Hooks run once by start(), in the order added, before the first frame and the first scene.
    void addStartupHook(std::function<void()> hook);
    /// Runs the start-up hooks, then opens the first scene of the scene list (once; later calls
    /// do nothing). A worker meanwhile removes the temporary files that interrupted writes left in
    /// the persistent data directory.
    void start();
    [[nodiscard]] bool isStarted() const noexcept { return started_; }

    void runFrame();
    /// Manual clock only: `frames` times, advance the clock by `seconds` and run a frame.
    void step(double seconds, int frames = 1);
    /// Runs frames until Application::quit() is asked or `maxFrames` (0 = no limit) have run.
    void runUntilQuit(std::int64_t maxFrames = 0);

    /// Destroys every object (active scenes first, then the kept-alive scene, then the template
    /// store) so destroyed callbacks run, ends every frame task, finishes the workers' queued jobs
    /// and delivers what they posted, then saves the PlayerPrefs (a failed save is logged, never
    /// thrown). The destructor calls it when it has not run, and then the teardown hooks
    /// (frame/EngineTeardown.h).
    void shutdown();
    [[nodiscard]] bool isShutDown() const noexcept { return shutDown_; }
    /// True from the start of shutdown() on. The bundles close before the objects are destroyed,
    /// so destroyed callbacks that would give assets back can tell that there is nothing left to
    /// give back to.
    [[nodiscard]] bool isShuttingDown() const noexcept { return shuttingDown_; }

    [[nodiscard]] const FrameTime& time() const noexcept { return time_; }
    [[nodiscard]] float timeScale() const noexcept { return time_.timeScale; }
    void setTimeScale(float scale) noexcept { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    /// The phase of the frame running now; FramePhase::None between frames.
    [[nodiscard]] FramePhase currentPhase() const noexcept { return phase_; }

    [[nodiscard]] Clock& clock() noexcept { return *clock_; }
    [[nodiscard]] MainThreadQueue& mainThreadQueue() noexcept { return queue_; }
    [[nodiscard]] WorkerPool& workers() noexcept { return *workers_; }
    [[nodiscard]] TaskScheduler& tasks() noexcept { return *tasks_; }
    [[nodiscard]] DelayedCalls& delayedCalls() noexcept { return *delayedCalls_; }
    /// Tweens and timers, run at the end of phase DelayedCalls (engine/tween/TweenRunner.h).
    [[nodiscard]] TweenRunner& tweens() noexcept { return *tweens_; }
    /// Sound, video, animation and particles.
    [[nodiscard]] MediaSystems& media() noexcept { return *media_; }
    /// Where hosts post input events and where this frame's input state is read
    /// (engine/input/InputSystem.h; game code reads it through engine::Input).
    [[nodiscard]] InputSystem& input() noexcept { return *input_; }
    /// The canvas update, run at the end of phase Render (engine/ui/CanvasUpdate.h).
    [[nodiscard]] CanvasUpdate& canvasUpdate() noexcept { return *canvasUpdate_; }

    /// Loading, unloading and the active scene (scenes/SceneManager.h).
    [[nodiscard]] SceneManager& sceneManager() noexcept { return *sceneManager_; }
    // Shorthands for the scene manager's own.
    [[nodiscard]] Scene& activeScene() noexcept;
    [[nodiscard]] Scene& keptAliveScene() noexcept;
    /// Where object templates live, outside every scene: objects there are never active in their
    /// hierarchy (no callbacks run), and objects cannot be moved between it and a scene. It is
    /// not one of scenes(); shutdown() destroys what it holds.
    [[nodiscard]] Scene& templateScene() noexcept;
    /// Where an object made without a parent goes: the active scene, or while a scene's objects
    /// are being created from its file, that scene.
    [[nodiscard]] Scene& sceneForNewObjects() noexcept;
    /// A new, empty, loaded scene.
    Scene& createScene(std::string name);
    bool setActiveScene(Scene& scene);
    /// Destroys the scene's objects now and forgets the scene. The kept-alive scene stays.
    void unloadScene(Scene& scene);
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& scenes() const noexcept;

    /// From the next phase on, `system` runs at the end of each of `phases`, after the systems
    /// added before it. The engine does not own systems; remove them before they go away. Adding
    /// a system that is already added does nothing; FramePhase::None is ignored.
    void addSystem(EngineSystem& system, std::initializer_list<FramePhase> phases);
    /// Takes the system out of every phase at once, also in the middle of a phase.
    void removeSystem(EngineSystem& system);

private:
    friend class Lifecycle;

    void advanceClock();
    void startPending();
    void runUpdates(detail::UpdatePass pass);
    template <detail::UpdatePass Pass>
    void runPass();
    /// Compacts the update lists and frees the destroyed objects' memory.
    void releaseDestroyed();
    void destroyAllObjects();
    void destroyRoots(Scene& scene);
    /// Runs `phase`'s own work, then its systems, with currentPhase() set to it.
    template <class Work>
    void runPhase(FramePhase phase, Work&& work);
    void runSystems(FramePhase phase);
    /// Calls `hook` on each system of `list` present when the call began, logging what escapes.
    template <class Hook>
    void callSystems(std::vector<EngineSystem*>& list, Hook&& hook);
    void compactSystems();
    [[nodiscard]] std::vector<Behaviour*>& passList(detail::UpdatePass pass) noexcept {
        return passLists_[static_cast<std::size_t>(pass)];
    }
    [[nodiscard]] std::vector<Behaviour*>& passRunning(detail::UpdatePass pass) noexcept {
        return passRunning_[static_cast<std::size_t>(pass)];
    }

    EngineConfig config_;
    std::shared_ptr<Clock> clock_;
    FrameTime time_;
    double lastClock_ = 0.0;
    double clockStart_ = 0.0;
    FramePhase phase_ = FramePhase::None;
    bool started_ = false;
    bool shutDown_ = false;
    bool shuttingDown_ = false;
    std::vector<std::function<void()>> startupHooks_;

    MainThreadQueue queue_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    // Added as the first systems of their phases; they outlive the scenes (declared before them)
    // so that objects destroyed last may still queue work.
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<CanvasUpdate> canvasUpdate_;
    // Systems in the order they were added (for shutdown), and per phase (index: the phase's
    // number - 1). A removed system's slots are null until no system call is running.
    std::vector<EngineSystem*> systems_;
    std::array<std::vector<EngineSystem*>, kFramePhaseCount> phaseSystems_;
    int systemCallDepth_ = 0;
    bool systemsHaveHoles_ = false;
    std::unique_ptr<MediaSystems> media_;
    std::unique_ptr<InputSystem> input_;

    std::unique_ptr<SceneManager> sceneManager_;

    // Behaviours in the order they were added, one list per pass (update, late update). A
    // behaviour leaves a list when destroyed or when it turns out not to override that callback;
    // its slot is null until the list is compacted at the end of the frame.
    std::array<std::vector<Behaviour*>, detail::kUpdatePassCount> passLists_;
    // Beside each list, slot for slot: the behaviour while it is enabled, active and started,
    // null otherwise. The pass reads only these, in a row, instead of a flag inside every
    // behaviour.
    std::array<std::vector<Behaviour*>, detail::kUpdatePassCount> passRunning_;
    bool passListsHaveHoles_ = false;
    std::vector<Behaviour*> pendingStart_;
    // Deferred destroys, in request order.
    std::vector<Ref<Object>> destroyQueue_;
    // Destroyed objects whose memory is released at the end of the frame.
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

}  // namespace engine
