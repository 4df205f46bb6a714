// Frame tasks: C++20 coroutines that the engine resumes on later frames.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/frame/WaitCondition.h"
#include "engine/object/Object.h"

namespace engine {

class Behaviour;
class FrameTask;

namespace detail {

enum class WaitKind {
    None,
    NextFrame,
    ScaledTime,
    RealTime,
    EndOfFrame,
    Predicate,
    Condition,
    Task
};

/// The engine's record of one running frame task. Owned by the task scheduler.
struct TaskState {
    std::coroutine_handle<> handle;
    std::uint64_t id = 0;
    Behaviour* host = nullptr;               // valid while the task runs: the host stops it
    std::shared_ptr<Liveness> hostLiveness;  // the host's liveness token
    std::weak_ptr<TaskState> parent;         // set for a nested task awaited by its parent
    WaitKind wait = WaitKind::None;
    std::int64_t waitFrame = 0;          // frame in which the current wait began
    double deadline = 0.0;               // ScaledTime / RealTime
    std::function<bool()> predicate;     // Predicate: resume when it answers true
    WaitCondition* condition = nullptr;  // Condition
    std::shared_ptr<TaskState> awaited;  // Task
    std::exception_ptr error;
    bool running = false;  // on the call stack right now
    bool finished = false;
    bool stopRequested = false;
};

// Called by the awaiters below; they fill in the current wait of the task `h` belongs to.
void waitNextFrame(TaskState& task);
void waitScaledSeconds(TaskState& task, double seconds);
void waitRealSeconds(TaskState& task, double seconds);
void waitEndOfFrame(TaskState& task);
void waitPredicate(TaskState& task, std::function<bool()> predicate);
void waitCondition(TaskState& task, WaitCondition& condition);
/// Starts `child` nested in `parent` (same host). Returns false when it ended at once.
bool startNested(TaskState& parent, FrameTask child);
/// Makes `task` wait for `other` to end. Returns false when it already has.
bool waitTask(TaskState& task, const std::shared_ptr<TaskState>& other);

}  // namespace detail

/// The return type of a frame task coroutine. Start it on a behaviour with
/// Behaviour::startTask(); until then it does nothing. A task ends when its body returns, when it
/// is stopped through its handle, or when its host behaviour is destroyed or the host's object is
/// deactivated. An exception escaping the body is logged and ends that task only.
///
/// Inside a task, co_await:
/// - `engine::NextFrame{}`: resumes in the next frame (phase Tasks);
/// - `engine::WaitForSeconds{s}`: s seconds of scaled game time;
/// - `engine::WaitForRealSeconds{s}`: s seconds of real time, whatever the time scale;
/// - `engine::EndOfFrame{}`: the end of the current frame (phase EndOfFrame);
/// - `engine::WaitUntil{pred}` / `engine::WaitWhile{pred}`: asked at once, then once per frame;
/// - any engine::WaitCondition (an AsyncOperation, a web request...): keepWaiting() asked at
///   once, then once per frame;
/// - another FrameTask: runs it nested on the same host and resumes when it ends;
/// - a FrameTaskHandle: resumes when that task ends.
/// Every wait but the end of frame and a condition already met resumes in a later frame than
/// the one it began in.
///
/// Mind coroutine lambdas: their captures live in the closure object, which is gone once the
/// statement that started the task ends. Write tasks as member functions or pass what they need
/// as parameters (parameters are copied into the task's frame).
///
/// \code
///   engine::FrameTask Door::open() {
///       co_await engine::WaitForSeconds{0.5f};
///       transform().setLocalPosition({0, 2, 0});
///       co_await engine::WaitUntil{[this] { return playerLeft_; }};
///       close();
///   }
///   // in a behaviour: auto task = startTask(open());   task.stop();
/// \endcode
class FrameTask {
public:
    /// The coroutine's promise: the task starts suspended and an escaping exception is kept for
    /// the scheduler to log.
    struct promise_type {
        /// The scheduler's record of the task, set before the first resume (null until then).
        detail::TaskState* state = nullptr;  // set by the scheduler before the first resume

        /// The coroutine protocol, used by the compiler, not by game code.
        /// @{
        FrameTask get_return_object() noexcept {
            return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            if (state != nullptr) state->error = std::current_exception();
        }
        /// @}
    };
    /// The coroutine handle a task owns.
    using Handle = std::coroutine_handle<promise_type>;

    /// An empty task (valid() false), one owning `handle`, and one taking over `other`'s
    /// coroutine (moving onto a task destroys the coroutine it owned, if any).
    /// @{
    FrameTask() = default;
    explicit FrameTask(Handle handle) noexcept : handle_(handle) {}
    FrameTask(FrameTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    /// @}
    /// Destroys the coroutine unless it was released to the scheduler.
    ~FrameTask() {
        if (handle_) handle_.destroy();
    }

    /// Whether the task still owns a coroutine (false once started or moved from).
    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to the scheduler.
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

    struct NestedAwaiter;
    /// Awaited inside another task: runs this one nested on the same host, and resumes when it
    /// ends.
    NestedAwaiter operator co_await() && noexcept;

private:
    Handle handle_;
};

/// Awaiting an unstarted FrameTask runs it nested on the awaiting task's host.
struct FrameTask::NestedAwaiter {
    /// The task to run; awaiting an empty one resumes at once.
    /// @{
    FrameTask task;
    bool await_ready() const noexcept { return !task.valid(); }
    bool await_suspend(Handle awaiting) {
        return detail::startNested(*awaiting.promise().state, std::move(task));
    }
    void await_resume() const noexcept {}
    /// @}
};

inline FrameTask::NestedAwaiter FrameTask::operator co_await() && noexcept {
    return NestedAwaiter{std::move(*this)};
}

/// Refers to a started frame task; reads as not running once it has ended for any reason.
class FrameTaskHandle {
public:
    /// A handle that refers to no task, and one the scheduler makes for a started task.
    /// @{
    FrameTaskHandle() = default;
    explicit FrameTaskHandle(std::weak_ptr<detail::TaskState> state) : state_(std::move(state)) {}
    /// @}

    /// Whether the task is started and has not ended (the same as testing the handle).
    /// @{
    [[nodiscard]] bool isRunning() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    explicit operator bool() const { return isRunning(); }
    /// @}
    /// Ends the task (its locals are destroyed). A task may stop itself: it ends at its next
    /// suspension. Nothing happens when it has already ended.
    void stop();

    /// Awaiting a handle resumes when its task ends; a handle to no task or an ended one resumes
    /// at once.
    struct Awaiter {
        /// The awaited task, or null.
        /// @{
        std::shared_ptr<detail::TaskState> other;
        bool await_ready() const noexcept { return !other || other->finished; }
        bool await_suspend(FrameTask::Handle awaiting) {
            return detail::waitTask(*awaiting.promise().state, other);
        }
        void await_resume() const noexcept {}
        /// @}
    };
    /// Awaited inside a task: resumes when the handle's task ends.
    Awaiter operator co_await() const noexcept { return Awaiter{state_.lock()}; }

private:
    std::weak_ptr<detail::TaskState> state_;
};

namespace detail {
/// Shared shape of the simple awaiters: never ready at once, record the wait when suspending.
template <class Derived>
struct SuspendingAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) {
        static_cast<Derived*>(this)->record(*h.promise().state);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame, in phase Tasks.
struct NextFrame : detail::SuspendingAwaiter<NextFrame> {
    /// Records the wait on the suspending task.
    void record(detail::TaskState& t) { detail::waitNextFrame(t); }
};

/// Resumes at the end of the current frame, in phase EndOfFrame.
struct EndOfFrame : detail::SuspendingAwaiter<EndOfFrame> {
    /// Records the wait on the suspending task.
    void record(detail::TaskState& t) { detail::waitEndOfFrame(t); }
};

/// Seconds of scaled game time (the engine's time scale applies).
struct WaitForSeconds : detail::SuspendingAwaiter<WaitForSeconds> {
    /// How long to wait (0 or less: the next frame).
    /// @{
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    /// @}
    /// Records the wait on the suspending task.
    void record(detail::TaskState& t) { detail::waitScaledSeconds(t, seconds); }
};

/// Seconds of real time, unaffected by the time scale.
struct WaitForRealSeconds : detail::SuspendingAwaiter<WaitForRealSeconds> {
    /// How long to wait (0 or less: the next frame).
    /// @{
    explicit WaitForRealSeconds(double s) : seconds(s) {}
    double seconds;
    /// @}
    /// Records the wait on the suspending task.
    void record(detail::TaskState& t) { detail::waitRealSeconds(t, seconds); }
};

/// Resumes once `predicate` answers true; asked at once, then once per frame.
struct WaitUntil {
    /// What is asked (an empty function throws std::bad_function_call when asked).
    /// @{
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(FrameTask::Handle h) {
        detail::waitPredicate(*h.promise().state, predicate);
    }
    void await_resume() const noexcept {}
    /// @}
};

/// Resumes once `predicate` answers false; asked at once, then once per frame.
struct WaitWhile {
    /// What is asked (an empty function throws std::bad_function_call when asked).
    /// @{
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(FrameTask::Handle h) {
        detail::waitPredicate(*h.promise().state, [p = predicate] { return !p(); });
    }
    void await_resume() const noexcept {}
    /// @}
};

/// What `co_await` on a WaitCondition gives: resumes once keepWaiting() answers false, asked at
/// once, then once per frame. The condition must outlive the wait.
struct ConditionAwaiter {
    /// The condition waited on.
    /// @{
    WaitCondition& condition;
    bool await_ready() const { return !condition.keepWaiting(); }
    void await_suspend(FrameTask::Handle h) {
        detail::waitCondition(*h.promise().state, condition);
    }
    void await_resume() const noexcept {}
    /// @}
};

inline ConditionAwaiter operator co_await(WaitCondition& condition) noexcept {
    return {condition};
}
inline ConditionAwaiter operator co_await(WaitCondition&& condition) noexcept {
    return {condition};
}

}  // namespace engine
