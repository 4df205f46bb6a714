// LSingleton: a lazily created single instance for plain (non-component) classes.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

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
        sOwner = std::make_unique<T>();
        sInstance.store(sOwner.get(), std::memory_order_release);
        return *sOwner;
    }

private:
    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::mutex sysob;
    static inline std::unique_ptr<T> sOwner;
};

}  // namespace detail

/// Derive `class Foo : public lframe::LSingleton<Foo>` (Foo with a public parameterless
/// constructor) and use `Foo::Instance()`. The instance is made on the first call, from any
/// thread, and is never replaced or released before the program ends.
template <class T>
class LSingleton {
public:
    [[nodiscard]] static T& Instance() { return detail::SingletonSlot<T, LSingleton<T>>::Get(); }

protected:
    LSingleton() = default;
    ~LSingleton() = default;
};

}  // namespace lframe
