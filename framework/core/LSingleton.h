// LSingleton: a lazily created single instance for plain (non-component) classes.
#pragma once

#include <atomic>
#include <mutex>

#include "core/FrameLife.h"

namespace lframe {

namespace detail {

// The instance slot of one singleton base; `Base` keeps LSingleton<T> and
// LSingleton_Internal<T> apart.
template <class T, class Base>
class SingletonSlot {
public:
    static T& Get() {
        // Reads of an existing instance take no lock; only the first creation does, and the
        // second check under the lock keeps two racing first callers from making two instances.
        if (T* instance = sInstance.load(std::memory_order_acquire)) return *instance;
        std::lock_guard<std::mutex> lock(sysob);
        if (T* instance = sInstance.load(std::memory_order_relaxed)) return *instance;
        T& made = FrameLife::State<Owner>().instance;
        sInstance.store(&made, std::memory_order_release);
        return made;
    }

private:
    // The life owns the instance; when it ends, the slot reads empty again.
    struct Owner {
        ~Owner() { sInstance.store(nullptr, std::memory_order_release); }
        T instance;
    };

    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::mutex sysob;
};

}  // namespace detail

/// Derive `class Foo : public lframe::LSingleton<Foo>` (Foo with a public parameterless
/// constructor) and use `Foo::Instance()`. The instance is made on the first call, from any
/// thread, and is never replaced or released while the framework's life lasts (FrameLife: in an
/// app, until the program ends). When the engine is destroyed the instance goes with the rest
/// of the framework's state, and the first call under the next engine makes a new one; a
/// reference to it must not be kept past its engine.
template <class T>
class LSingleton {
public:
    [[nodiscard]] static T& Instance() { return detail::SingletonSlot<T, LSingleton<T>>::Get(); }

protected:
    LSingleton() = default;
    ~LSingleton() = default;
};

}  // namespace lframe
