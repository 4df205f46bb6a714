// Placement of a scene object in its parent's space, and the parent/children tree.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/object/detail/ChildList.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

/// The axes a rotation is given in: the object's own (Self) or the world's.
enum class Space : int { Self = 0, World = 1 };

/// Every scene object has exactly one Transform. Local values are relative to the parent; world
/// values are derived on demand. Rotations are quaternions; Euler angles are in degrees and
/// applied z first, then x, then y.
///
/// \code
///   auto& t = object->transform();
///   t.setParent(&root->transform(), /*keepWorldPlacement=*/false);
///   t.setLocalPosition({0, 1, 0});
///   t.setLocalEulerAngles({0, 90, 0});
///   glm::vec3 world = t.position();
/// \endcode
class Transform {
public:
    /// Made by the scene object that owns it; a transform is never copied.
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The scene object this transform places.
    [[nodiscard]] SceneObject& sceneObject() const noexcept { return *owner_; }

    // Local placement.
    /// Position, rotation and scale in the parent's space (the world's for a root): zero, identity
    /// and one for a new object.
    /// @{
    [[nodiscard]] const glm::vec3& localPosition() const noexcept { return localPosition_; }
    [[nodiscard]] const glm::quat& localRotation() const noexcept { return localRotation_; }
    [[nodiscard]] const glm::vec3& localScale() const noexcept { return localScale_; }
    /// @}
    /// Stored as given; the world position follows from it and the parents'.
    void setLocalPosition(const glm::vec3& p) noexcept { localPosition_ = p; }
    /// Normalised, unless it already is of unit length to float precision: setting the
    /// rotation that localRotation() gave (as a file read back does) leaves it exactly as it was.
    void setLocalRotation(const glm::quat& q) noexcept;
    /// The local scale, stored as given (zero and negative scales included).
    void setLocalScale(const glm::vec3& s) noexcept { localScale_ = s; }
    /// The local rotation as Euler angles in degrees (read back in [0, 360)).
    /// @{
    [[nodiscard]] glm::vec3 localEulerAngles() const { return eulerAnglesOf(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = rotationFromEuler(degrees);
    }
    /// @}

    // World placement.
    /// The world position and rotation (also as Euler angles in degrees), composed up the parent
    /// chain on every call.
    /// @{
    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::quat rotation() const;
    [[nodiscard]] glm::vec3 eulerAngles() const { return eulerAnglesOf(rotation()); }
    /// @}
    /// The world scale, ignoring skew (as the product of the scales up the tree).
    [[nodiscard]] glm::vec3 lossyScale() const;
    /// Sets the world position or rotation: the local value becomes the one that gives it under
    /// the current parent (the rotation is normalised).
    /// @{
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(rotationFromEuler(degrees)); }
    /// @}
    /// Turns by Euler angles in degrees (z, then x, then y) about the object's own axes, or about
    /// the world's axes.
    void rotate(const glm::vec3& degrees, Space space = Space::Self);

    /// Translation × rotation × scale in the parent's space; the product of those up the tree
    /// (local to world); and its inverse.
    /// @{
    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] glm::mat4 worldToLocalMatrix() const {
        return glm::inverse(localToWorldMatrix());
    }
    /// @}
    /// A point from this transform's local space to world space, and back.
    /// @{
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    /// @}

    // Tree.
    /// The parent, or nullptr for a root of its scene.
    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    /// The topmost ancestor (this transform for a root).
    [[nodiscard]] Transform& root() noexcept;
    /// The number of direct children.
    [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
    /// Throws std::out_of_range past the last child.
    [[nodiscard]] Transform& child(std::size_t index) const;
    /// The children in order. The view is valid until the children change (like a vector's
    /// elements): to go through them while code that may add, move or destroy children runs,
    /// take a copy (`std::vector<Transform*> copy(kids.begin(), kids.end())`).
    [[nodiscard]] std::span<Transform* const> children() const noexcept { return children_.view(); }
    /// Its place among its siblings (among the scene's roots for a root).
    [[nodiscard]] std::size_t siblingIndex() const noexcept;
    /// Moves this transform to `index` among its siblings (an index past the end makes it the
    /// last), to the first place, or to the last; the parent's components get
    /// onTransformChildrenChanged.
    /// @{
    void setSiblingIndex(std::size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// @}
    /// Whether `ancestor` is this transform or one of its ancestors.
    [[nodiscard]] bool isChildOf(const Transform& ancestor) const noexcept;

    /// Moves this transform under `newParent` (nullptr: to the scene root), appended as the last
    /// child. keepWorldPlacement true keeps the world position/rotation/scale (local values are
    /// recomputed); false keeps the local values. A parent inside this subtree is refused, and so
    /// is a destroyed object or parent (with an error), and a move between an object template
    /// and a scene (logged). Returns false when refused.
    bool setParent(Transform* newParent, bool keepWorldPlacement = true);

    /// A direct child by name, or a descendant by a '/'-separated path of names ("Panel/Title").
    /// Inactive children are found too. nullptr when there is none.
    [[nodiscard]] Transform* find(std::string_view path) const;

    /// Degrees, applied z, then x, then y.
    [[nodiscard]] static glm::quat rotationFromEuler(const glm::vec3& degrees);
    /// Degrees in [0, 360), the inverse of rotationFromEuler.
    [[nodiscard]] static glm::vec3 eulerAnglesOf(const glm::quat& rotation);

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class detail::ChildList;
    void detachFromParent() noexcept;
    static void notifyParentChanged(SceneObject& moved);
    static void notifyChildrenChanged(Transform* parent);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    detail::ChildList children_;
    std::size_t siblingSlot_ = 0;  // where the parent's ChildList keeps this one
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
