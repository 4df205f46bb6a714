#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

float wrapDegrees(float degrees) {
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
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::eulerAnglesOf(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] is m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto r = [&m](int row, int col) { return m[col][row]; };
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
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

std::size_t Transform::siblingIndex() const noexcept {
    if (parent_ == nullptr) return owner_->rootIndex();
    auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) {
        owner_->setRootIndex(index);
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    notifyChildrenChanged(parent_);
}

void Transform::setAsLastSibling() {
    setSiblingIndex(static_cast<std::size_t>(-1));
}

bool Transform::isChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* p = this; p != nullptr; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return true;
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
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    Transform* oldParent = parent_;

    owner_->reparent(newParent != nullptr ? &newParent->sceneObject() : nullptr);

    if (keepWorldPlacement) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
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

void Transform::notifyParentChanged(SceneObject& moved) {
    for (Component* c : moved.components()) c->onTransformParentChanged();
}

void Transform::notifyChildrenChanged(Transform* parent) {
    if (parent == nullptr) return;
    for (Component* c : parent->owner_->components()) c->onTransformChildrenChanged();
}

void Transform::detachFromParent() noexcept {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (piece.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_->name() == piece) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine
