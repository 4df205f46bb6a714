// Runs frame tasks: starts them, resumes them when their wait is over, ends them with their host.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/FrameTask.h"

namespace engine {

class Behaviour;
class FrameLoop;

/// Owned by the engine's object runtime; game code uses Behaviour::startTask() and FrameTaskHandle
/// instead.
class TaskScheduler {
public:
    explicit TaskScheduler(const FrameLoop& loop) : loop_(loop) {}
    ~TaskScheduler();

    FrameTaskHandle start(Behaviour& host, FrameTask task);
    /// Phase Tasks: resumes every task whose wait is over, in start order.
    void resumeDue();
    /// Phase EndOfFrame: resumes the tasks waiting for the end of the frame.
    void resumeEndOfFrame();
    void stopTasksOf(Behaviour& host);
    void stop(const std::shared_ptr<detail::TaskState>& task);
    void stopAll();
    [[nodiscard]] std::size_t runningCount() const noexcept;

    // For the awaiters (see FrameTask.h).
    void setWait(detail::TaskState& task, detail::WaitKind kind);
    bool startNested(detail::TaskState& parent, FrameTask child);
    bool waitTask(detail::TaskState& task, const std::shared_ptr<detail::TaskState>& other);

private:
    std::shared_ptr<detail::TaskState> launch(Behaviour& host, FrameTask task,
                                              const std::shared_ptr<detail::TaskState>& parent);
    void resume(const std::shared_ptr<detail::TaskState>& task);
    void finish(const std::shared_ptr<detail::TaskState>& task);
    [[nodiscard]] bool isDue(detail::TaskState& task);
    void compact();

    const FrameLoop& loop_;
    std::vector<std::shared_ptr<detail::TaskState>> tasks_;
    std::uint64_t nextId_ = 1;
    bool hasFinished_ = false;
};

}  // namespace engine
