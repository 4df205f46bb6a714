// Base of everything the engine destroys: scene objects and components. It carries the liveness
// that handles read.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
/// Shared between an object and every handle to it; outlives the object.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

/// An engine object: destroyed explicitly (see destroy() and destroyImmediate() in
/// SceneObject.h), after which every Ref to it reads as absent.
///
/// \code
///   engine::Ref<engine::Object> ref = *sceneObject;
///   engine::destroyImmediate(*sceneObject);
///   bool gone = !ref;                     // true: the handle reads as absent
///   std::uint64_t id = other.instanceId(); // stable for the life of the process
/// \endcode
class Object {
public:
    Object() : liveness_(std::make_shared<detail::Liveness>()), instanceId_(nextInstanceId()) {}
    virtual ~Object() { liveness_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once destroyed (immediately, or at the end of the frame of a deferred destroy).
    [[nodiscard]] bool isAlive() const noexcept { return liveness_->alive; }
    /// Unique for the life of the process.
    [[nodiscard]] std::uint64_t instanceId() const noexcept { return instanceId_; }

    /// The liveness shared with every Ref to this object; it outlives the object.
    [[nodiscard]] const std::shared_ptr<detail::Liveness>& liveness() const noexcept {
        return liveness_;
    }

protected:
    /// Makes the object read as destroyed (isAlive() false, Refs absent) before its destructor
    /// runs.
    void markDestroyed() noexcept { liveness_->alive = false; }

private:
    static std::uint64_t nextInstanceId() noexcept;

    std::shared_ptr<detail::Liveness> liveness_;
    std::uint64_t instanceId_;
};

}  // namespace engine
