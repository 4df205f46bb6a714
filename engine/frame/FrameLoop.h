// The running engine's frame loop as every facility sees it: the clock and the frame's time, the
// phase running now, the main-thread queue, the workers and the systems of each phase.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/frame/Clock.h"
#include "engine/frame/FramePhase.h"
#include "engine/frame/FrameTime.h"
#include "engine/frame/MainThreadQueue.h"
#include "engine/frame/WorkerPool.h"

namespace engine {

class EngineSystem;

/// What the facilities of the engine reach of the frame: its time, the phase running now, where
/// background work runs and posts its results, and the EngineSystems that run at the end of each
/// phase. The engine (engine/Engine.h) is the one frame loop there is: it adds the scenes, the
/// objects and the facilities it composes, and the order of the phases of a frame. Facilities
/// reach it as FrameLoop::instance() and never need the engine itself; game code may use either.
///
/// Failures: making a second frame loop (a second engine) while one exists throws engine::Error;
/// instance() throws engine::Error when none exists; an exception escaping a system's hook is
/// logged and the other systems still run.
///
/// \code
///   engine::FrameLoop& loop = engine::FrameLoop::instance();
///   double now = loop.time().unscaledTime;
///   loop.workers().run([&queue = loop.mainThreadQueue()] {
///       auto data = readSlowly();                      // on a worker
///       queue.post([data] { use(data); });             // in the next frame's Completions
///   });
/// \endcode
class FrameLoop {
public:
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    /// The frame loop that exists now, or nullptr.
    [[nodiscard]] static FrameLoop* current() noexcept;
    /// The frame loop that exists now; throws engine::Error when there is none.
    [[nodiscard]] static FrameLoop& instance();

    /// The time of the frame running now (or of the last one, between frames).
    [[nodiscard]] const FrameTime& time() const noexcept { return time_; }
    /// How fast scaled time runs against real time; 1 is real time, 0 stops it.
    [[nodiscard]] float timeScale() const noexcept { return time_.timeScale; }
    /// From the next frame on; a negative scale reads as 0.
    void setTimeScale(float scale) noexcept { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    /// The phase of the frame running now; FramePhase::None between frames.
    [[nodiscard]] FramePhase currentPhase() const noexcept { return phase_; }

    /// The clock the frames read: the system's or a manual one (tests).
    [[nodiscard]] Clock& clock() noexcept { return *clock_; }
    /// Work posted from any thread, run on the main thread in the next frame's Completions.
    [[nodiscard]] MainThreadQueue& mainThreadQueue() noexcept { return queue_; }
    /// The engine's background threads.
    [[nodiscard]] WorkerPool& workers() noexcept { return *workers_; }

    /// From the next phase on, `system` runs at the end of each of `phases`, after the systems
    /// added before it. The frame loop does not own systems; remove them before they go away.
    /// Adding a system that is already added does nothing; FramePhase::None is ignored.
    void addSystem(EngineSystem& system, std::initializer_list<FramePhase> phases);
    /// Takes the system out of every phase at once, also in the middle of a phase.
    void removeSystem(EngineSystem& system);

protected:
    /// `clock` may not be null. Throws engine::Error when a frame loop exists already.
    FrameLoop(std::shared_ptr<Clock> clock, double maximumDeltaTime, std::size_t workerThreads);
    ~FrameLoop();

    /// currentPhase() reads `phase` while the scope lasts, and None after it.
    class PhaseScope {
    public:
        /// Sets the loop's current phase to `phase`.
        PhaseScope(FrameLoop& loop, FramePhase phase) : loop_(loop) { loop_.phase_ = phase; }
        ~PhaseScope() { loop_.phase_ = FramePhase::None; }
        PhaseScope(const PhaseScope&) = delete;
        PhaseScope& operator=(const PhaseScope&) = delete;

    private:
        FrameLoop& loop_;
    };

    /// Phase Clock's work: frame count, delta times (cut to the longest frame), times since start.
    void advanceClock();
    /// Runs `work`, then the systems of `phase`, with currentPhase() set to it.
    template <class Work>
    void runPhase(FramePhase phase, Work&& work) {
        PhaseScope scope(*this, phase);
        work();
        runSystems(phase);
    }
    /// The systems of `phase`, in the order they were added.
    void runSystems(FramePhase phase);
    /// onShutdown() of every system, in the order they were added.
    void shutDownSystems();

private:
    /// Calls `hook` on each system of `list` present when the call began, logging what escapes.
    template <class Hook>
    void callSystems(std::vector<EngineSystem*>& list, Hook&& hook);
    void compactSystems();

    std::shared_ptr<Clock> clock_;
    double maximumDeltaTime_;
    FrameTime time_;
    double lastClock_ = 0.0;
    double clockStart_ = 0.0;
    FramePhase phase_ = FramePhase::None;
    MainThreadQueue queue_;
    std::unique_ptr<WorkerPool> workers_;
    // Systems in the order they were added (for shutdown), and per phase (index: the phase's
    // number - 1). A removed system's slots are null until no system call is running.
    std::vector<EngineSystem*> systems_;
    std::array<std::vector<EngineSystem*>, kFramePhaseCount> phaseSystems_;
    int systemCallDepth_ = 0;
    bool systemsHaveHoles_ = false;
};

}  // namespace engine
