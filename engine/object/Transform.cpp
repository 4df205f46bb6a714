/*
 * Places scene objects in a tree and keeps each parent's ordered list of children. Only local
 * position, rotation and scale are stored; world values are worked out by walking the parent_
 * links, so moving a parent needs no update below it, and world setters convert back to local
 * values through the parent. setParent checks the move, has the owning object change the tree,
 * then restores the placement if asked and notifies components. The child list works on slots
 * stored in the children themselves, so each change to its storage must renumber the children it
 * moved.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below, while 725
    // gives 5.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

// How far from 1 the squared length of a quaternion may be for it to count as normalised: a few
// float roundings of a normalised one, far below any rotation that matters.
constexpr float kUnitLengthSlack = 1e-5f;

}  // namespace

void Transform::setLocalRotation(const glm::quat& q) noexcept {
    // Normalising a quaternion that already is one moves its last digits, so that every write and
    // read of a file would change its rotations a little.
    const float lengthSquared = glm::dot(q, q);
    localRotation_ = std::abs(lengthSquared - 1.0f) <= kUnitLengthSlack ? q : glm::normalize(q);
}

glm::quat Transform::rotationFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // eulerAnglesOf takes apart a matrix built in this same order; changing one without the other
    // breaks the round trip.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::eulerAnglesOf(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] is m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto r = [&m](int row, int col) { return m[col][row]; };
    // This element is -sin(x). Rounding can push it slightly past 1, for which asin would return
    // NaN, hence the clamp.
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Within about a quarter of a degree of x = ±90, cos(x) is so small that both atan2 calls
    // would work on little but rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // With x at ±90, y and z turn about the same axis and only their combination can be
        // recovered. z stays 0 and y takes it all: (90, 30, 10) reads back as (90, 20, 0), the
        // same rotation.
        y = std::atan2(-r(2, 0), r(0, 0));
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = localMatrix();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so only the parent's matrix is
    // needed.
    return parent_ == nullptr ? localPosition_ : parent_->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) q = p->localRotation_ * q;
    return glm::normalize(q);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::rotate(const glm::vec3& degrees, Space space) {
    const glm::quat turn = rotationFromEuler(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes. The world case multiplies
        // the world rotation on the left and lets setRotation bring it back into the parent's
        // space.
        localRotation_ = glm::normalize(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = parent_ == nullptr ? glm::normalize(world)
                                        : glm::normalize(glm::inverse(parent_->rotation()) * world);
}

Transform& Transform::root() noexcept {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Transform& Transform::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("Transform.child: " + owner_->name() + " has no child " +
                                std::to_string(index));
    return *children_[index];
}

std::size_t Transform::siblingIndex() const noexcept {
    if (parent_ == nullptr) return owner_->rootIndex();
    return parent_->children_.indexOf(*this);
}

void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) {
        owner_->setRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    // The index counts the siblings without this one, since it is taken out first: in A, B, C,
    // moving A to 1 leaves B, C and then gives B, A, C.
    siblings.erase(*this);
    siblings.insert(std::min(index, siblings.size()), *this);
    notifyChildrenChanged(parent_);
}

void Transform::setAsLastSibling() {
    // The largest size_t; for a child, setSiblingIndex cuts it down to the number of siblings.
    setSiblingIndex(static_cast<std::size_t>(-1));
}

bool Transform::isChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* p = this; p != nullptr; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
    // Asking for the current parent succeeds without changing the sibling order or calling any
    // callback.
    if (newParent == parent_) return true;
    // isChildOf also counts the transform itself, so this refuses both self-parenting and cycles,
    // which would make the walks up parent_ endless.
    if (newParent != nullptr && newParent->isChildOf(*this)) return false;
    if (!owner_->isAlive() || (newParent != nullptr && !newParent->sceneObject().isAlive())) {
        Log::error("Transform.setParent: {0} or its new parent is destroyed", owner_->name());
        return false;
    }
    if (newParent != nullptr && newParent->owner_->isTemplate() != owner_->isTemplate()) {
        // A template stays whole and callback-free; instantiate() makes the scene's copy.
        Log::error("{0} cannot move between an object template and a scene", owner_->name());
        return false;
    }
    // World values depend on parent_, so they must be read before reparent changes it.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    Transform* oldParent = parent_;

    owner_->reparent(newParent != nullptr ? &newParent->sceneObject() : nullptr);

    if (keepWorldPlacement) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
        // A parent scale of 0 cannot be divided out, so the world scale is kept as the local one:
        // a world scale of 6 gives 3 under a parent scale of 2, and 6 under 0.
        auto safeDivide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {safeDivide(worldScale.x, parentScale.x),
                       safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
    }
    notifyParentChanged(*owner_);
    notifyChildrenChanged(oldParent);
    notifyChildrenChanged(parent_);
    return true;
}

// The callbacks may add or destroy components: they go through a copy of the list.
void Transform::notifyParentChanged(SceneObject& moved) {
    const std::vector<Component*> components = moved.components();
    // An earlier callback may have destroyed a component later in the copy, so each is checked
    // just before its call.
    for (Component* c : components)
        if (c->isAlive()) c->onTransformParentChanged();
}

void Transform::notifyChildrenChanged(Transform* parent) {
    if (parent == nullptr) return;
    const std::vector<Component*> components = parent->owner_->components();
    for (Component* c : components)
        if (c->isAlive()) c->onTransformChildrenChanged();
}

void Transform::detachFromParent() noexcept {
    if (parent_ == nullptr) return;
    // The erase needs parent_, so the link is cleared afterwards. Local values stay as they are
    // and no component is notified.
    parent_->children_.erase(*this);
    parent_ = nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading, trailing and doubled slashes are skipped, so "Panel//Title" finds the same as
        // "Panel/Title".
        if (piece.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_.view()) {
            if (c->owner_->name() == piece) {
                // The first child with the name wins, and later ones of the same name are not
                // tried if the rest of the path fails below it.
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    // A path without any name, such as "" or "/", never leaves the start and gives nullptr.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine

namespace engine::detail {

std::size_t ChildList::indexOf(const Transform& child) const noexcept {
    return child.siblingSlot_ - head_;
}

void ChildList::renumber(std::size_t from, std::size_t to) noexcept {
    for (std::size_t i = from; i < to; ++i) items_[i]->siblingSlot_ = i;
}

void ChildList::dropFront() noexcept {
    // The unused front goes once it is as long as the children: each child moves at most once
    // for every time the list doubles, so pushing stays amortised constant.
    if (head_ == 0 || head_ < size()) return;
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
    renumber(0, items_.size());
}

void ChildList::pushBack(Transform& child) {
    dropFront();
    // Read after dropFront, which can shorten the storage and so change the slot the child will
    // get.
    child.siblingSlot_ = items_.size();
    items_.push_back(&child);
}

void ChildList::insert(std::size_t index, Transform& child) {
    dropFront();
    const std::size_t at = head_ + std::min(index, size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &child);
    renumber(at, items_.size());
}

void ChildList::erase(Transform& child) noexcept {
    const std::size_t at = child.siblingSlot_;
    // A removed child keeps its old slot number, and one taken from the front also keeps its
    // pointer in storage, so both the range and the pointer are tested. A child that is not in the
    // list is ignored.
    if (at < head_ || at >= items_.size() || items_[at] != &child) return;
    if (at + 1 == items_.size()) {
        // No other child changes its slot, so nothing is renumbered.
        items_.pop_back();
    } else if (at - head_ < items_.size() - 1 - at) {
        // Nearer the front: the earlier children move one place back.
        std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(head_),
                           items_.begin() + static_cast<std::ptrdiff_t>(at),
                           items_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        // Taking B out of A, B, C, D, E moves A into slot 1 and head_ to 1; only A needs a new
        // number. For the first child nothing moves at all.
        ++head_;
        renumber(head_, at + 1);
    } else {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        renumber(at, items_.size());
    }
    if (head_ == items_.size()) {
        items_.clear();
        head_ = 0;
    }
}

}  // namespace engine::detail
