#include "engine/object/detail/TaskScheduler.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/detail/ObjectRuntime.h"

namespace engine {
namespace {

// Sums of decimal frame steps rarely land exactly on a deadline; a deadline within this many
// seconds counts as reached, so a 1 s wait over ten 0.1 s frames ends on the tenth.
constexpr double kDeadlineSlack = 1e-5;

TaskScheduler& scheduler() {
    return ObjectRuntime::instance().tasks();
}

}  // namespace

namespace detail {

void waitNextFrame(TaskState& task) {
    scheduler().setWait(task, WaitKind::NextFrame);
}

void waitScaledSeconds(TaskState& task, double seconds) {
    task.deadline = FrameLoop::instance().time().time + seconds;
    scheduler().setWait(task, WaitKind::ScaledTime);
}

void waitRealSeconds(TaskState& task, double seconds) {
    task.deadline = FrameLoop::instance().time().realtimeSinceStartup + seconds;
    scheduler().setWait(task, WaitKind::RealTime);
}

void waitEndOfFrame(TaskState& task) {
    scheduler().setWait(task, WaitKind::EndOfFrame);
}

void waitPredicate(TaskState& task, std::function<bool()> predicate) {
    task.predicate = std::move(predicate);
    scheduler().setWait(task, WaitKind::Predicate);
}

void waitCondition(TaskState& task, WaitCondition& condition) {
    task.condition = &condition;
    scheduler().setWait(task, WaitKind::Condition);
}

bool startNested(TaskState& parent, FrameTask child) {
    return scheduler().startNested(parent, std::move(child));
}

bool waitTask(TaskState& task, const std::shared_ptr<TaskState>& other) {
    return scheduler().waitTask(task, other);
}

}  // namespace detail

void FrameTaskHandle::stop() {
    auto s = state_.lock();
    if (!s || s->finished) return;
    if (ObjectRuntime* objects = ObjectRuntime::current()) objects->tasks().stop(s);
}

TaskScheduler::~TaskScheduler() {
    stopAll();
}

FrameTaskHandle TaskScheduler::start(Behaviour& host, FrameTask task) {
    if (!task.valid()) return {};
    auto state = launch(host, std::move(task), nullptr);
    return FrameTaskHandle(state);
}

std::shared_ptr<detail::TaskState> TaskScheduler::launch(
    Behaviour& host, FrameTask task, const std::shared_ptr<detail::TaskState>& parent) {
    auto state = std::make_shared<detail::TaskState>();
    FrameTask::Handle handle = task.release();
    handle.promise().state = state.get();
    state->handle = handle;
    state->id = nextId_++;
    state->host = &host;
    state->hostLiveness = host.liveness();
    state->parent = parent;
    ++host.taskCount_;
    tasks_.push_back(state);
    resume(state);  // a task runs at once up to its first wait
    return state;
}

void TaskScheduler::setWait(detail::TaskState& task, detail::WaitKind kind) {
    task.wait = kind;
    task.waitFrame = loop_.time().frameCount;
}

bool TaskScheduler::startNested(detail::TaskState& parent, FrameTask child) {
    auto parentState = std::find_if(tasks_.begin(), tasks_.end(),
                                    [&](const auto& t) { return t.get() == &parent; });
    if (parentState == tasks_.end()) return false;
    auto keepParent = *parentState;
    auto childState = launch(*parent.host, std::move(child), keepParent);
    if (childState->finished) return false;
    parent.awaited = childState;
    setWait(parent, detail::WaitKind::Task);
    return true;
}

bool TaskScheduler::waitTask(detail::TaskState& task,
                             const std::shared_ptr<detail::TaskState>& other) {
    if (!other || other->finished) return false;
    task.awaited = other;
    setWait(task, detail::WaitKind::Task);
    return true;
}

bool TaskScheduler::isDue(detail::TaskState& task) {
    using detail::WaitKind;
    const FrameTime& time = loop_.time();
    // Waits begun in this frame are never due in it, except the end of frame.
    if (task.waitFrame >= time.frameCount) return false;
    switch (task.wait) {
        case WaitKind::None: return false;
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledTime: return time.time + kDeadlineSlack >= task.deadline;
        case WaitKind::RealTime: return time.realtimeSinceStartup + kDeadlineSlack >= task.deadline;
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Predicate: return task.predicate();
        case WaitKind::Condition: return !task.condition->keepWaiting();
        case WaitKind::Task: return false;  // resumed by the awaited task's end
    }
    return false;
}

void TaskScheduler::resume(const std::shared_ptr<detail::TaskState>& task) {
    if (task->finished || task->stopRequested) return;
    task->wait = detail::WaitKind::None;
    task->predicate = nullptr;
    task->condition = nullptr;
    task->awaited.reset();
    task->running = true;
    task->handle.resume();
    task->running = false;
    if (task->stopRequested || task->handle.done()) {
        if (task->error) {
            auto description = describeException(task->error);
            Log::write(LogType::Exception, description.summary(), description.stackTrace);
        }
        finish(task);
    }
}

void TaskScheduler::finish(const std::shared_ptr<detail::TaskState>& task) {
    if (task->finished) return;
    task->finished = true;
    hasFinished_ = true;
    if (task->handle) {
        task->handle.destroy();  // runs the destructors of the task's locals
        task->handle = nullptr;
    }
    task->error = nullptr;
    if (task->hostLiveness && task->hostLiveness->alive && task->host->taskCount_ > 0)
        --task->host->taskCount_;
    // Whoever waited for this task goes on now, in start order.
    std::vector<std::shared_ptr<detail::TaskState>> waiters;
    for (const auto& t : tasks_)
        if (!t->finished && t->wait == detail::WaitKind::Task && t->awaited == task)
            waiters.push_back(t);
    for (const auto& w : waiters) resume(w);
}

void TaskScheduler::stop(const std::shared_ptr<detail::TaskState>& task) {
    if (task->finished) return;
    // Marked first, so that the end of its nested tasks below does not resume it.
    task->stopRequested = true;
    // Nested tasks belong to the task that awaits them.
    std::vector<std::shared_ptr<detail::TaskState>> children;
    for (const auto& t : tasks_)
        if (!t->finished && t->parent.lock() == task) children.push_back(t);
    for (const auto& c : children) stop(c);
    if (task->running) return;  // ends when it next suspends
    finish(task);
}

void TaskScheduler::stopTasksOf(Behaviour& host) {
    if (host.taskCount_ == 0) return;
    std::vector<std::shared_ptr<detail::TaskState>> mine;
    for (const auto& t : tasks_)
        if (!t->finished && t->host == &host) mine.push_back(t);
    for (const auto& t : mine) stop(t);
}

void TaskScheduler::stopAll() {
    auto all = tasks_;
    for (const auto& t : all) stop(t);
    tasks_.clear();
}

std::size_t TaskScheduler::runningCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void TaskScheduler::resumeDue() {
    // Tasks started during this pass are appended and, having begun their wait in this frame,
    // are not due.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto task = tasks_[i];
        if (task->finished || task->running) continue;
        bool due = false;
        try {
            due = isDue(*task);
        } catch (...) {
            // A throwing predicate or condition ends its task like any other exception.
            Log::exception(std::current_exception());
            stop(task);
            continue;
        }
        if (due) resume(task);
    }
    compact();
}

void TaskScheduler::resumeEndOfFrame() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        auto task = tasks_[i];
        if (!task->finished && !task->running && task->wait == detail::WaitKind::EndOfFrame)
            resume(task);
    }
    compact();
}

void TaskScheduler::compact() {
    if (!hasFinished_) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
    hasFinished_ = false;
}

}  // namespace engine
