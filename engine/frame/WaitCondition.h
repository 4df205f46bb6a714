// Objects a frame task can wait on: asked once per frame whether to keep waiting.
#pragma once

namespace engine {

/// Derive from this to make anything awaitable from a frame task. The engine asks
/// keepWaiting() when the task first awaits it, then once per frame (step 6) until it answers
/// false. The object must outlive the wait.
///
/// \code
///   class UntilKeyPressed : public engine::WaitCondition {
///   public:
///       bool keepWaiting() override { return !engine::Input::anyKey(); }
///   };
///   engine::FrameTask waitForKey() { co_await UntilKeyPressed{}; ... }
/// \endcode
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    [[nodiscard]] virtual bool keepWaiting() = 0;
};

}  // namespace engine
