/*
 * Builds the engine's facilities, drives them through one frame at a time and takes them down
 * again. A frame goes through the phases in a fixed order, handing each one to the object runtime,
 * the scene manager or the systems registered for it. The constructor, start(), the frames and
 * shutdown() follow one another: the first frame starts an engine that has not been started, and
 * frames after shutdown() do nothing. The scene functions only forward to the scene manager.
 */
#include "engine/Engine.h"

#include "engine/data/PlayerPrefs.h"
#include "engine/frame/EngineTeardown.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/DelayedCalls.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/object/detail/ObjectRuntime.h"
#include "engine/object/detail/TaskScheduler.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {
namespace {

// Not owned. It stays set through shutdown() and the teardown hooks, so callbacks that run there
// can still reach the engine.
Engine* gCurrent = nullptr;

std::shared_ptr<Clock> clockOf(const EngineConfig& config) {
    return config.clock ? config.clock : std::make_shared<RealClock>();
}

}  // namespace

// The base class is initialised before config_, so clockOf reads the config before it is moved
// from. The body must use config_, as the parameter is empty by then.
Engine::Engine(EngineConfig config)
    : FrameLoop(clockOf(config), config.maximumDeltaTime, config.workerThreads),
      config_(std::move(config)) {
    // The constructing thread becomes the log's main thread, so build the engine on the thread
    // that will run its frames.
    Log::setMainThread();
    Application::configure(config_.app);
    // A quit request left from an earlier engine would end runUntilQuit before its first frame.
    Application::clearQuitRequest();
    objects_ = std::make_unique<ObjectRuntime>(*this);
    input_ = std::make_unique<InputSystem>();
    addSystem(*input_, {FramePhase::Input, FramePhase::Update});
    // Tweens advance before the animators (media), and canvases update after particles moved.
    tweens_ = std::make_unique<TweenRunner>();
    addSystem(*tweens_, {FramePhase::DelayedCalls});
    media_ = std::make_unique<MediaSystems>(*this);
    canvasUpdate_ = std::make_unique<CanvasUpdate>();
    addSystem(*canvasUpdate_, {FramePhase::Render});
    sceneManager_ = std::make_unique<SceneManager>(*this, *objects_);
    // Set last, so a constructor that throws part-way leaves no pointer to a dead engine.
    gCurrent = this;
}

Engine::~Engine() {
    shutdown();
    for (auto* hook : detail::engineTeardownHooks()) Lifecycle::guarded(hook);
    // The run's screen went with its window.
    Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    // Media goes while current() still answers. The other members are destroyed after this body,
    // when current() is already null.
    media_.reset();
    gCurrent = nullptr;
}

Engine* Engine::current() noexcept {
    return gCurrent;
}

Engine& Engine::instance() {
    if (gCurrent == nullptr) throw Error("no engine is running");
    return *gCurrent;
}

void Engine::addStartupHook(std::function<void()> hook) {
    startupHooks_.push_back(std::move(hook));
}

void Engine::start() {
    if (started_) return;
    // Set before the hooks run, so a hook that calls start() or runFrame() does not start the
    // engine again.
    started_ = true;
    // What killed writers left in the persistent data: on a worker, since the folder may be
    // large; a file that a writer holds meanwhile is left alone.
    if (const auto& persistent = Application::persistentDataPath(); !persistent.empty())
        workers().run([persistent] { removeTemporaryLeftovers(persistent, true); });
    for (auto& hook : startupHooks_) Lifecycle::guarded(hook);
    Lifecycle::guarded([this] { sceneManager_->start(); });
}

void Engine::runFrame() {
    if (shutDown_) return;
    if (!started_) start();
    runPhase(FramePhase::Clock, [this] { advanceClock(); });
    runPhase(FramePhase::Input, [] {});
    runPhase(FramePhase::Completions, [this] {
        mainThreadQueue().drain();
        Log::deliverPending();
        sceneManager_->deliverLoads();
    });
    runPhase(FramePhase::Start, [this] { objects_->startPending(); });
    runPhase(FramePhase::Update, [this] { objects_->runUpdates(detail::UpdatePass::Update); });
    runPhase(FramePhase::Tasks, [this] { objects_->tasks().resumeDue(); });
    runPhase(FramePhase::DelayedCalls, [this] { objects_->delayedCalls().runDue(); });
    runPhase(FramePhase::LateUpdate,
             [this] { objects_->runUpdates(detail::UpdatePass::LateUpdate); });
    runPhase(FramePhase::Render, [] {});
    // The phase is opened by hand because the two releases at the end must come after its systems,
    // which may still look at objects destroyed in this frame.
    PhaseScope scope(*this, FramePhase::EndOfFrame);
    objects_->tasks().resumeEndOfFrame();
    objects_->runQueuedDestroys();
    sceneManager_->finishUnloads();
    runSystems(FramePhase::EndOfFrame);
    objects_->releaseDestroyed();
    sceneManager_->releaseUnloaded();
}

void Engine::step(double seconds, int frames) {
    auto* manual = dynamic_cast<ManualClock*>(&clock());
    if (manual == nullptr) throw Error("Engine::step needs a ManualClock");
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame that reads it: step(0.5, 2) runs frames at 0.5 and 1.0
        // seconds past the current time.
        manual->advance(seconds);
        runFrame();
    }
}

void Engine::runUntilQuit(std::int64_t maxFrames) {
    // The request is tested before each frame, so one made during a frame lets that frame finish.
    for (std::int64_t n = 0; !Application::isQuitRequested() && (maxFrames == 0 || n < maxFrames);
         ++n)
        runFrame();
}

TaskScheduler& Engine::tasks() noexcept {
    return objects_->tasks();
}

DelayedCalls& Engine::delayedCalls() noexcept {
    return objects_->delayedCalls();
}

Scene& Engine::activeScene() noexcept {
    return sceneManager_->activeScene();
}

Scene& Engine::keptAliveScene() noexcept {
    return sceneManager_->keptAliveScene();
}

Scene& Engine::templateScene() noexcept {
    return sceneManager_->templateScene();
}

Scene& Engine::sceneForNewObjects() noexcept {
    return sceneManager_->sceneForNewObjects();
}

Scene& Engine::createScene(std::string name) {
    return sceneManager_->createScene(std::move(name));
}

bool Engine::setActiveScene(Scene& scene) {
    return sceneManager_->setActiveScene(scene);
}

void Engine::unloadScene(Scene& scene) {
    sceneManager_->unloadScene(scene);
}

const std::vector<std::unique_ptr<Scene>>& Engine::scenes() const noexcept {
    return sceneManager_->scenes();
}

void Engine::destroyAllObjects() {
    SceneManager& scenes = *sceneManager_;
    // The pointers are collected first because destroyed callbacks may change the scene list
    // during the walk.
    std::vector<Scene*> order;
    for (const auto& s : scenes.scenes())
        if (s.get() != &scenes.keptAliveScene()) order.push_back(s.get());
    order.push_back(&scenes.keptAliveScene());
    order.push_back(&scenes.templateScene());
    for (Scene* scene : order) objects_->destroyRoots(*scene);
}

void Engine::shutdown() {
    if (shutDown_) return;
    shuttingDown_ = true;
    shutDownSystems();
    // No frame task runs during the teardown: one resumed there would meet half-destroyed state.
    objects_->tasks().stopAll();
    sceneManager_->clearPending();
    destroyAllObjects();
    // Destroyed callbacks may have queued more destroys and started new tasks, so both are dealt
    // with again here.
    objects_->runQueuedDestroys();
    objects_->tasks().stopAll();
    // Let the workers finish what they hold, then deliver what they posted.
    workers().waitIdle();
    mainThreadQueue().drain();
    Log::deliverPending();
    // Whatever the last deliveries made goes too.
    destroyAllObjects();
    objects_->clear();
    // The deliveries above may have asked for new scene loads.
    sceneManager_->clearPending();
    sceneManager_->releaseUnloaded();
    // A failed save has said why in the log; the shutdown goes on either way.
    Lifecycle::guarded([] { (void)PlayerPrefs::save(); });
    // Preferences go last, so values set by destroyed callbacks are still part of the save.
    PlayerPrefs::unload();
    shutDown_ = true;
}

}  // namespace engine
