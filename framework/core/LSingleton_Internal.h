// LSingleton_Internal: the framework's own lazily created single instances (LData is one).
#pragma once

#include "core/LSingleton.h"

namespace lframe {

/// As LSingleton, kept apart so that the framework's own singletons have a base of their own.
template <class T>
class LSingleton_Internal {
public:
    [[nodiscard]] static T& Instance() {
        return detail::SingletonSlot<T, LSingleton_Internal<T>>::Get();
    }

protected:
    LSingleton_Internal() = default;
    ~LSingleton_Internal() = default;
};

}  // namespace lframe
