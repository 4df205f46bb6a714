// Internal: finding a component of a type without comparing type names.
#pragma once

#include <cstddef>
#include <typeinfo>

namespace engine {
class Component;
}

namespace engine::detail {

/// `component` as a T, or nullptr: what dynamic_cast<T*> answers, without its cost on every call.
/// dynamic_cast walks the class hierarchy comparing type names (the names themselves, where the
/// type information is not known to be unique), so a lookup among a few components costs some
/// hundred nanoseconds. Here an object whose own type is T is taken at once (one pointer
/// compare), and for any other type the answer of dynamic_cast is kept per thread, by the
/// object's own type: where the T inside such an object lies (or that there is none) is the
/// same for every object of that type. Objects of more than kKept types per T are cast as
/// before.
template <class T>
T* componentCast(Component* component) {
    const std::type_info* own = &typeid(*component);
    if constexpr (requires { static_cast<T*>(component); }) {
        if (own == &typeid(T)) return static_cast<T*>(component);
    }
    constexpr std::ptrdiff_t kNone = -1;
    constexpr std::size_t kKept = 64;
    // Plain arrays: constant-initialised, so there is no guard to test on every call, and no
    // destructor (an engine held in a static may still look components up after this thread's
    // thread_local objects are gone).
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;  // of the T from the start of the whole object, or kNone
    };
    thread_local Known known[kKept];
    thread_local std::size_t count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (known[i].type != own) continue;
        if (known[i].offset == kNone) return nullptr;
        return reinterpret_cast<T*>(static_cast<char*>(dynamic_cast<void*>(component)) +
                                    known[i].offset);
    }
    T* cast = dynamic_cast<T*>(component);
    if (count < kKept) {
        known[count++] = {own, cast == nullptr
                                   ? kNone
                                   : reinterpret_cast<char*>(cast) -
                                         static_cast<char*>(dynamic_cast<void*>(component))};
    }
    return cast;
}

}  // namespace engine::detail
