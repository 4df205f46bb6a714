// Components with per-frame callbacks, frame tasks and delayed calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/FrameTask.h"
#include "engine/object/detail/UpdatePass.h"

namespace engine {

/// A component that takes part in the frame.
///
/// Callbacks, in the order the engine runs them:
/// 1. onCreated   — when added to an active object, else on the object's first activation;
/// 2. onEnabled   — right after onCreated, and each time the behaviour becomes enabled on an
///                  object active in its hierarchy;
/// 3. onStart     — once, in phase Start of the first frame the behaviour is enabled and active
///                  in (a behaviour added during phase Start starts in the same phase);
/// 4. onUpdate    — every frame in phase Update, in the order behaviours were added, while
///                  enabled on an active object and started (a behaviour added during phase
///                  Update waits for the next frame);
/// 5. onLateUpdate — every frame in phase LateUpdate, under the same conditions;
/// 6. onDisabled  — when disabled, when its object leaves the active hierarchy, and before
///                  onDestroyed;
/// 7. onDestroyed — when destroyed, if onCreated ran.
/// An exception escaping a callback is logged (LogType::Exception, with its text) and the frame
/// goes on with the next component.
///
/// Frame tasks started here end when this behaviour is destroyed or its object is deactivated
/// (not when the behaviour is merely disabled). Delayed calls run on scaled game time in phase
/// DelayedCalls and end when this behaviour is destroyed.
///
/// \code
///   class Spinner : public engine::Behaviour {
///   protected:
///       void onStart() override { startTask(blink()); }
///       void onUpdate() override { transform().setLocalEulerAngles({0, angle_ += 1, 0}); }
///   private:
///       engine::FrameTask blink() { for (;;) { co_await engine::WaitForSeconds{1}; flip(); } }
///       float angle_ = 0;
///   };
///   object->addComponent<Spinner>();
/// \endcode
class Behaviour : public Component {
public:
    /// Enabled, created, and its object active in the hierarchy (onEnabled ran and onDisabled has
    /// not since). Enabling and disabling is Component::setEnabled.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept { return active_; }

    /// Runs `task` at once up to its first wait. Refused (logged, empty handle) when this
    /// behaviour's object is not active in its hierarchy or the behaviour is being destroyed.
    FrameTaskHandle startTask(FrameTask task);
    /// Ends every frame task hosted here.
    void stopAllTasks();

    /// Names one delayed call, for cancelling or testing it; ids are never reused.
    using DelayedCallId = std::uint64_t;
    /// Calls `action` once after `seconds` of scaled game time. A non-empty `key` names the call
    /// ("the pending calls of that method") for the keyed cancel and test below.
    DelayedCallId callLater(double seconds, std::function<void()> action, std::string key = {});
    /// Calls `action` after `firstDelay`, then every `interval` seconds (interval <= 0: every
    /// frame) until cancelled.
    DelayedCallId callRepeating(double firstDelay, double interval, std::function<void()> action,
                                std::string key = {});
    /// Cancels the call `id` of this behaviour, or every pending call of it; an id that is not
    /// pending here (run, cancelled, or another behaviour's) is ignored.
    /// @{
    void cancelDelayedCall(DelayedCallId id);
    void cancelDelayedCalls();
    /// @}
    /// Cancels every pending call of this behaviour made with `key`.
    void cancelDelayedCalls(std::string_view key);
    /// Whether any delayed call of this behaviour is pending.
    [[nodiscard]] bool hasPendingDelayedCall() const;
    /// Whether a call of this behaviour made with `key` is pending.
    [[nodiscard]] bool hasPendingDelayedCall(std::string_view key) const;
    /// Whether the call `id` of this behaviour is still to run (false once a one-shot call ran or
    /// any call was cancelled).
    [[nodiscard]] bool isDelayedCallPending(DelayedCallId id) const;

protected:
    /// Called when the behaviour becomes active and enabled, and when it stops being so (see the
    /// callback order above).
    /// @{
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    /// @}
    /// Called once, before the first onUpdate (see the callback order above).
    virtual void onStart() {}
    // The base versions tell the engine that this behaviour has nothing to do in the pass, so it
    // is left out of it from then on. Overrides do not call them.
    // Defined out of line: the frame loop's virtual call then stays a plain indirect call,
    // without a guess at the base version inlined in front of it.
    /// Called every frame in phase Update, and in phase LateUpdate, while active and started.
    /// @{
    virtual void onUpdate();
    virtual void onLateUpdate();
    /// @}

private:
    friend class Lifecycle;
    friend class ObjectRuntime;
    friend class TaskScheduler;
    friend class DelayedCalls;

    bool active_ = false;  // onEnabled ran and onDisabled has not yet
    bool started_ = false;
    bool updatable_ = false;     // active_ && started_ (the frame loop reads a copy in its list)
    bool pendingStart_ = false;  // queued for onStart
    void leavePass(detail::UpdatePass which);
    [[nodiscard]] detail::PassSlot& pass(detail::UpdatePass which) noexcept {
        return passes_[static_cast<std::size_t>(which)];
    }

    std::array<detail::PassSlot, detail::kUpdatePassCount> passes_{};
    std::size_t taskCount_ = 0;
    std::size_t delayedCallCount_ = 0;
};

}  // namespace engine
