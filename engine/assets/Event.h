// Events with two tiers of listeners: persistent calls that data sets (copied by cloning, bound
// to component operations by name) and listeners that code adds at run time.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/Ref.h"

namespace engine {

class Component;

/// A listener stored with an event in a template or scene file: call `operation` of `target`
/// with `argument`, or, when `dynamic`, with the event's own argument.
struct PersistentCall {
    Ref<Component> target;       ///< absent (gone, or never resolved): the call is skipped
    std::string operation;       ///< a registered operation of the target's type, by name
    OperationArgument argument;  ///< what a static call passes
    bool dynamic = false;        ///< pass the event's argument instead of `argument`
};

/// What every Event shares: its persistent calls.
class EventBase {
public:
    /// The persistent calls, in the order they run. Nothing is checked when they are set: an
    /// operation the target's type lacks, or an argument it does not take, is logged as an
    /// error each time the event runs, and the next call still runs.
    /// @{
    [[nodiscard]] const std::vector<PersistentCall>& persistentCalls() const noexcept {
        return persistent_;
    }
    void setPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }
    void addPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    /// @}

protected:
    /// Persistent calls in order; a call whose target is gone is skipped. An exception from an
    /// operation is logged and the next call runs.
    void invokePersistent(const OperationArgument& eventArgument) const;
    /// Logs the exception in flight as an error with its text (a listener threw).
    static void logListenerFailure();

private:
    std::vector<PersistentCall> persistent_;
};

/// What an event argument turns into for a dynamic persistent call.
template <class T>
[[nodiscard]] OperationArgument toOperationArgument(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return value;
    } else if constexpr (std::integral<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::floating_point<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::convertible_to<const T&, std::string>) {
        return std::string(value);
    } else {
        return {};
    }
}

/// The kind of OperationArgument that toOperationArgument makes of a T (None: it makes none).
template <class T>
constexpr OperationArgumentKind passedKindOf() noexcept {
    if constexpr (std::same_as<T, bool>)
        return OperationArgumentKind::Bool;
    else if constexpr (std::integral<T>)
        return OperationArgumentKind::Integer;
    else if constexpr (std::floating_point<T>)
        return OperationArgumentKind::Number;
    else if constexpr (std::convertible_to<const T&, std::string>)
        return OperationArgumentKind::Text;
    else
        return OperationArgumentKind::None;
}

/// An event with no argument or one. invoke() runs the persistent calls first, then the run-time
/// listeners in the order they were added (the same listener may be added twice and then runs
/// twice). A listener or operation that throws is logged as an error with the exception's text,
/// and the next one still runs. removeAllListeners() removes only run-time listeners: what the data
/// set stays. Cloning copies the persistent calls (targets inside the cloned tree become the
/// copies) and never the run-time listeners.
///
/// \code
///   class Button : public engine::Component {
///   public:
///       engine::Event<> onClick;                      // a field of the registered type
///   };
///   auto id = button.onClick.addListener([] { startGame(); });
///   button.onClick.invoke();
///   button.onClick.removeListener(id);
///   engine::Event<float> onValueChanged;               // dynamic calls get the float
/// \endcode
template <class... Args>
class Event : public EventBase {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one argument");

public:
    /// A run-time listener: called with the event's argument.
    using Listener = std::function<void(Args...)>;
    /// Names a listener for removeListener(); ids start at 1 and are never reused by an event.
    using ListenerId = std::uint64_t;

    /// The kind a dynamic persistent call receives (None when the argument cannot be passed).
    static constexpr OperationArgumentKind dynamicKind() noexcept {
        if constexpr (sizeof...(Args) == 0) {
            return OperationArgumentKind::None;
        } else {
            return (passedKindOf<std::decay_t<Args>>(), ...);
        }
    }

    /// Adds a run-time listener after the others; an empty one is kept but never called.
    ListenerId addListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    /// Removes the listener `id`; an unknown id does nothing.
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes every run-time listener; the persistent calls stay.
    void removeAllListeners() noexcept { listeners_.clear(); }
    /// Run-time listeners only.
    [[nodiscard]] std::size_t listenerCount() const noexcept { return listeners_.size(); }

    /// Listeners added or removed while it runs take effect from the next invoke.
    void invoke(Args... args) const {
        if constexpr (sizeof...(Args) == 0) {
            invokePersistent({});
        } else {
            invokePersistent(toOperationArgument(args...));
        }
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (const auto& entry : snapshot) {
            if (!entry.listener) continue;
            try {
                entry.listener(args...);
            } catch (...) {
                logListenerFailure();
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
