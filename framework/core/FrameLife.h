// FrameLife: what the framework keeps for the process lasts one life, which ends when the engine
// it ran on is destroyed; the next engine starts a fresh framework.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace lframe {

namespace detail {

class LifeStateBase {
public:
    virtual ~LifeStateBase() = default;
};

// One T of the current life; the slot reads null outside a life that made one.
template <class T>
class LifeState final : public LifeStateBase {
public:
    ~LifeState() override { slot.store(nullptr, std::memory_order_release); }
    T value;
    static inline std::atomic<T*> slot{nullptr};
};

std::recursive_mutex& LifeMutex();
void AdoptLifeState(std::unique_ptr<LifeStateBase> state);

}  // namespace detail

/// One life of the framework. Everything the framework keeps beyond one call — the frame root's
/// callbacks and switches, the records cached by LSerialize and LData with their subscribers,
/// the singletons, the full-path groups and asset folders, the reference pools, the form maps,
/// the version update's steps and lists, the time records, the log recorder's buffer, the frame
/// analysis counters, the callbacks game code hands to static fields (LWordParse::WordIdToText,
/// LTool_Zip::OnDecompress...) — belongs to the current life. A life begins with the first use
/// of any of it and ends when the engine it ran on is destroyed (after its shutdown, so the frame
/// root's and every other component's destroyed callbacks still see their life). Shutting an
/// engine down and starting another in the same process therefore gives a fresh framework: new
/// directories, records, preferences, pools, forms, subscribers and update state. In an app the
/// engine lives until the program ends, and so does the one life.
///
/// Facilities keep such state in one of two ways: private state as `FrameLife::State<T>()`,
/// made on first use in a life and destroyed at its end; public static fields, which game code
/// reads and writes by name, with a reset registered through `AtEnd` in the facility's source
/// file. A reference to life state must not be kept past its life.
///
/// What outlives every life, on purpose, and only this:
/// - the registry of LEnum members: members are constants of their classes, made by static
///   initialisers before main (the render layers among them), so a member stays the same object
///   for the whole program and conversions from a number keep finding it;
/// - locks and counters that hold no state of a run: the FTP client's command lock, the
///   singletons' creation locks, the numbering of callbacks (FrameAction) and of bundle opens,
///   which only ever have to be unique;
/// - immutable tables made once: the fixed names and extension groups of LDefine, the compiled
///   word pattern of LWordParse, the edition record;
/// - the resets registered here, and the engine's teardown hook that ends each life.
///
/// \code
///   // In a source file: a public static field that lasts one life.
///   const bool kForgetForms = lframe::FrameLife::AtEnd([] { LForm::mFormDic.clear(); });
///   // Private state of the current life, made on first use.
///   struct BundleTable { std::vector<std::string> names; };
///   auto& table = lframe::FrameLife::State<BundleTable>();
/// \endcode
///
/// State<T> may be asked for from any thread; the end of a life runs on the main thread once the
/// engine's workers have finished, with nothing else running.
class FrameLife {
public:
    /// The current life's T (default-constructed on its first request in the life).
    template <class T>
    [[nodiscard]] static T& State() {
        if (T* value = detail::LifeState<T>::slot.load(std::memory_order_acquire)) return *value;
        std::lock_guard lock(detail::LifeMutex());
        if (T* value = detail::LifeState<T>::slot.load(std::memory_order_relaxed)) return *value;
        auto state = std::make_unique<detail::LifeState<T>>();
        T* value = &state->value;
        detail::AdoptLifeState(std::move(state));
        detail::LifeState<T>::slot.store(value, std::memory_order_release);
        return *value;
    }

    /// Adds `reset`, run at the end of every life, in the order added, before the life's states
    /// go. Returns true, so that a constant's initialiser can add it.
    static bool AtEnd(void (*reset)());

    /// Ends the current life: every reset, then every state, newest first; state made while the
    /// life ends goes too. Destroying an engine calls it; call it yourself only when the
    /// framework ran without an engine.
    static void End();
};

}  // namespace lframe
