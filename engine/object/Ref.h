// Handles to engine objects that never dangle.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/log/Error.h"
#include "engine/object/Object.h"

namespace engine {

/// A handle to an engine object. It reads as absent (tests false, get() is null) once its target
/// is destroyed; dereferencing an absent handle throws DeadReferenceError, which the engine's
/// callback guards log. Handles do not own: scenes own scene objects, scene objects their
/// components.
///
/// \code
///   engine::Ref<Enemy> target = spawnEnemy();
///   ...
///   if (target) target->takeDamage(3);   // safe even if the enemy was destroyed meanwhile
/// \endcode
template <class T>
class Ref {
public:
    /// An absent handle, or one to `object` (absent when it is null).
    /// @{
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit from a raw pointer, like a weak pointer
        if (object != nullptr) {
            ptr_ = object;
            liveness_ = static_cast<const Object*>(object)->liveness();
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT
    /// @}

    /// A handle to the same target as `other`, whose type converts to T.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.ptr_), liveness_(other.liveness_) {}  // NOLINT

    /// The target, or null once it is destroyed (or never set).
    [[nodiscard]] T* get() const noexcept { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
    /// Whether the target is set and alive.
    explicit operator bool() const noexcept { return get() != nullptr; }

    /// The target. Throws DeadReferenceError when the handle is absent.
    /// @{
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }

    /// @}
    /// Makes the handle absent, without touching the target.
    void reset() noexcept {
        ptr_ = nullptr;
        liveness_.reset();
    }

    /// Same target (two absent handles are equal; a destroyed target still compares by identity).
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return static_cast<const void*>(ptr_) == static_cast<const void*>(other.ptr_);
    }
    /// Whether the handle is absent (also true once the target is destroyed).
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T& checked() const {
        T* p = get();
        if (p == nullptr)
            throw DeadReferenceError(
                "the object behind this handle has been destroyed or was never set");
        return *p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

/// A handle to the same target seen as U, or an absent one when the target is not a U.
template <class U, class T>
[[nodiscard]] Ref<U> refCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
