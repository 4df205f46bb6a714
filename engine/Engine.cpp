#include "engine/Engine.h"

#include <algorithm>

#include "engine/data/PlayerPrefs.h"
#include "engine/frame/EngineSystem.h"
#include "engine/frame/EngineTeardown.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/DelayedCalls.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/object/detail/TaskScheduler.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// Weight of the newest frame in the smoothed delta.
constexpr float kSmoothing = 0.2f;

std::size_t slotOf(FramePhase phase) noexcept {
    return static_cast<std::size_t>(phase) - 1;
}

class PhaseScope {
public:
    PhaseScope(FramePhase& current, FramePhase phase) : current_(current) { current_ = phase; }
    ~PhaseScope() { current_ = FramePhase::None; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    FramePhase& current_;
};

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (gCurrent != nullptr) throw Error("only one engine may exist at a time");
    gCurrent = this;
    Log::setMainThread();
    Application::configure(config_.app);
    Application::clearQuitRequest();
    clock_ = config_.clock ? config_.clock : std::make_shared<RealClock>();
    clockStart_ = clock_->now();
    lastClock_ = clockStart_;
    workers_ = std::make_unique<WorkerPool>(config_.workerThreads);
    tasks_ = std::make_unique<TaskScheduler>(*this);
    delayedCalls_ = std::make_unique<DelayedCalls>(*this);
    input_ = std::make_unique<InputSystem>();
    addSystem(*input_, {FramePhase::Input, FramePhase::Update});
    // Tweens advance before the animators (media), and canvases update after particles moved.
    tweens_ = std::make_unique<TweenRunner>();
    addSystem(*tweens_, {FramePhase::DelayedCalls});
    media_ = std::make_unique<MediaSystems>(*this);
    canvasUpdate_ = std::make_unique<CanvasUpdate>();
    addSystem(*canvasUpdate_, {FramePhase::Render});
    sceneManager_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    shutdown();
    for (auto* hook : detail::engineTeardownHooks()) Lifecycle::guarded(hook);
    // The run's screen went with its window.
    Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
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
    started_ = true;
    // What killed writers left in the persistent data: on a worker, since the folder may be
    // large; a file that a writer holds meanwhile is left alone.
    if (const auto& persistent = Application::persistentDataPath(); !persistent.empty())
        workers_->run([persistent] { removeTemporaryLeftovers(persistent, true); });
    for (auto& hook : startupHooks_) Lifecycle::guarded(hook);
    Lifecycle::guarded([this] { sceneManager_->start(); });
}

void Engine::advanceClock() {
    double now = clock_->now();
    double real = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    double capped =
        config_.maximumDeltaTime > 0.0 ? std::min(real, config_.maximumDeltaTime) : real;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(capped);
    time_.deltaTime = static_cast<float>(capped * time_.timeScale);
    time_.unscaledTime += capped;
    time_.time += capped * time_.timeScale;
    time_.realtimeSinceStartup = now - clockStart_;
    time_.smoothDeltaTime =
        time_.frameCount == 1
            ? time_.deltaTime
            : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * kSmoothing;
}

void Engine::startPending() {
    // Behaviours added by an onStart start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (b != nullptr && b->isAlive()) Lifecycle::start(*b);
    }
    pendingStart_.clear();
}

template <detail::UpdatePass Pass>
void Engine::runPass() {
    const std::vector<Behaviour*>& running = passRunning(Pass);
    // Read the size once: behaviours added during the pass wait for the next frame. The try sits
    // outside the loop so the common path is a plain loop of virtual calls; after a throw the pass
    // resumes with the next behaviour. A callback may add behaviours (the lists grow, so they are
    // indexed afresh each time) or take its own out of the pass.
    const std::size_t count = running.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                Behaviour* b = running[i];
                if (b == nullptr) continue;
                if constexpr (Pass == detail::UpdatePass::LateUpdate)
                    b->onLateUpdate();
                else
                    b->onUpdate();
            }
        } catch (...) {
            Log::exception(std::current_exception());
            ++i;
        }
    }
}

void Engine::runUpdates(detail::UpdatePass pass) {
    if (pass == detail::UpdatePass::LateUpdate)
        runPass<detail::UpdatePass::LateUpdate>();
    else
        runPass<detail::UpdatePass::Update>();
}

template <class Hook>
void Engine::callSystems(std::vector<EngineSystem*>& list, Hook&& hook) {
    // Systems added meanwhile wait for the next call; removed ones are null and skipped.
    const std::size_t count = list.size();
    ++systemCallDepth_;
    for (std::size_t i = 0; i < count; ++i) {
        EngineSystem* system = list[i];
        if (system == nullptr) continue;
        try {
            hook(*system);
        } catch (...) {
            Log::exception(std::current_exception());
        }
    }
    --systemCallDepth_;
    compactSystems();
}

void Engine::compactSystems() {
    if (systemCallDepth_ > 0 || !systemsHaveHoles_) return;
    std::erase(systems_, nullptr);
    for (auto& list : phaseSystems_) std::erase(list, nullptr);
    systemsHaveHoles_ = false;
}

void Engine::runSystems(FramePhase phase) {
    callSystems(phaseSystems_[slotOf(phase)],
                [phase](EngineSystem& system) { system.runPhase(phase); });
}

template <class Work>
void Engine::runPhase(FramePhase phase, Work&& work) {
    PhaseScope scope(phase_, phase);
    work();
    runSystems(phase);
}

void Engine::runFrame() {
    if (shutDown_) return;
    if (!started_) start();
    runPhase(FramePhase::Clock, [this] { advanceClock(); });
    runPhase(FramePhase::Input, [] {});
    runPhase(FramePhase::Completions, [this] {
        queue_.drain();
        Log::deliverPending();
        sceneManager_->deliverLoads();
    });
    runPhase(FramePhase::Start, [this] { startPending(); });
    runPhase(FramePhase::Update, [this] { runUpdates(detail::UpdatePass::Update); });
    runPhase(FramePhase::Tasks, [this] { tasks_->resumeDue(); });
    runPhase(FramePhase::DelayedCalls, [this] { delayedCalls_->runDue(); });
    runPhase(FramePhase::LateUpdate, [this] { runUpdates(detail::UpdatePass::LateUpdate); });
    runPhase(FramePhase::Render, [] {});
    PhaseScope scope(phase_, FramePhase::EndOfFrame);
    tasks_->resumeEndOfFrame();
    Lifecycle::runQueuedDestroys(*this);
    sceneManager_->finishUnloads();
    runSystems(FramePhase::EndOfFrame);
    releaseDestroyed();
}

void Engine::releaseDestroyed() {
    if (passListsHaveHoles_) {
        for (auto pass : {detail::UpdatePass::Update, detail::UpdatePass::LateUpdate}) {
            auto& list = passList(pass);
            auto& running = passRunning(pass);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i] == nullptr) continue;
                list[kept] = list[i];
                running[kept] = running[i];
                list[kept]->pass(pass).index = kept;
                ++kept;
            }
            list.resize(kept);
            running.resize(kept);
        }
        passListsHaveHoles_ = false;
    }
    deadObjects_.clear();
    deadComponents_.clear();
    sceneManager_->releaseUnloaded();
}

void Engine::step(double seconds, int frames) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (manual == nullptr) throw Error("Engine::step needs a ManualClock");
    for (int i = 0; i < frames; ++i) {
        manual->advance(seconds);
        runFrame();
    }
}

void Engine::runUntilQuit(std::int64_t maxFrames) {
    for (std::int64_t n = 0; !Application::isQuitRequested() && (maxFrames == 0 || n < maxFrames);
         ++n)
        runFrame();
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

void Engine::addSystem(EngineSystem& system, std::initializer_list<FramePhase> phases) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
    systems_.push_back(&system);
    for (FramePhase phase : phases) {
        if (phase == FramePhase::None) continue;
        auto& list = phaseSystems_[slotOf(phase)];
        if (std::find(list.begin(), list.end(), &system) == list.end()) list.push_back(&system);
    }
}

void Engine::removeSystem(EngineSystem& system) {
    auto forget = [&](std::vector<EngineSystem*>& list) {
        for (auto& entry : list)
            if (entry == &system) entry = nullptr;
    };
    forget(systems_);
    for (auto& list : phaseSystems_) forget(list);
    systemsHaveHoles_ = true;
    compactSystems();
}

void Engine::destroyAllObjects() {
    SceneManager& scenes = *sceneManager_;
    for (const auto& scene : std::vector<Scene*>([&scenes] {
             std::vector<Scene*> order;
             for (const auto& s : scenes.scenes())
                 if (s.get() != &scenes.keptAliveScene()) order.push_back(s.get());
             order.push_back(&scenes.keptAliveScene());
             order.push_back(&scenes.templateScene());
             return order;
         }())) {
        destroyRoots(*scene);
    }
}

void Engine::destroyRoots(Scene& scene) {
    // Taken out of the scene first: destroying the roots one by one from the front of its list
    // would move the rest of the list each time (minutes for 100,000 objects).
    std::vector<SceneObject*> roots = scene.takeRoots();
    for (SceneObject* root : roots) Lifecycle::destroyNow(*root);
}

void Engine::shutdown() {
    if (shutDown_) return;
    shuttingDown_ = true;
    callSystems(systems_, [](EngineSystem& system) { system.onShutdown(); });
    // No frame task runs during the teardown: one resumed there would meet half-destroyed state.
    tasks_->stopAll();
    sceneManager_->clearPending();
    destroyAllObjects();
    Lifecycle::runQueuedDestroys(*this);
    tasks_->stopAll();
    // Let the workers finish what they hold, then deliver what they posted.
    workers_->waitIdle();
    queue_.drain();
    Log::deliverPending();
    // Whatever the last deliveries made goes too.
    destroyAllObjects();
    deadObjects_.clear();
    deadComponents_.clear();
    sceneManager_->clearPending();
    sceneManager_->releaseUnloaded();
    for (auto& list : passLists_) list.clear();
    for (auto& list : passRunning_) list.clear();
    pendingStart_.clear();
    // A failed save has said why in the log; the shutdown goes on either way.
    Lifecycle::guarded([] { (void)PlayerPrefs::save(); });
    PlayerPrefs::unload();
    shutDown_ = true;
}

}  // namespace engine
