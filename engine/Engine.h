// The engine: one instance, one main thread, a fixed frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fwd.h"
#include "engine/frame/Clock.h"
#include "engine/frame/FrameLoop.h"
#include "engine/log/Error.h"
#include "engine/platform/Application.h"

namespace engine {

class TaskScheduler;
class DelayedCalls;
class ObjectRuntime;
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

/// The engine: the composition root of the engine's facilities. Exactly one exists at a time; it
/// is the frame loop (FrameLoop: the frame's time, the main-thread queue, the workers, the systems
/// of each phase), and it owns the scenes, the objects with their frame tasks and delayed calls,
/// and the input, media, tween and canvas systems, and it runs the phases of a frame in order.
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
class Engine final : public FrameLoop {
public:
    /// Throws engine::Error when an engine exists already.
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
    /// the persistent data directory. A hook that throws is logged and the next one runs.
    void start();
    [[nodiscard]] bool isStarted() const noexcept { return started_; }

    /// One frame (started first when start() has not run). Nothing after shutdown().
    void runFrame();
    /// Manual clock only: `frames` times, advance the clock by `seconds` and run a frame. Throws
    /// engine::Error when the engine's clock is not a ManualClock.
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

    [[nodiscard]] TaskScheduler& tasks() noexcept;
    [[nodiscard]] DelayedCalls& delayedCalls() noexcept;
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
    /// False (logged) for a scene that cannot be active (see SceneManager::setActiveScene).
    bool setActiveScene(Scene& scene);
    /// Destroys the scene's objects now and forgets the scene. The kept-alive scene stays.
    void unloadScene(Scene& scene);
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& scenes() const noexcept;

private:
    void destroyAllObjects();

    EngineConfig config_;
    bool started_ = false;
    bool shutDown_ = false;
    bool shuttingDown_ = false;
    std::vector<std::function<void()>> startupHooks_;

    // The objects' lists, frame tasks and delayed calls outlive the facilities below, so that
    // objects destroyed last may still use them.
    std::unique_ptr<ObjectRuntime> objects_;
    // Added as the first systems of their phases; they outlive the scenes (declared before them)
    // so that objects destroyed last may still queue work.
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<CanvasUpdate> canvasUpdate_;
    std::unique_ptr<MediaSystems> media_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<SceneManager> sceneManager_;
};

}  // namespace engine
