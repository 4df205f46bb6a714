/*
 * Derives a rect's size and local position from its anchors, pivot, size delta and anchored
 * position within the parent rect. refreshPlacement reconciles these with the Transform, which
 * other code can move directly, and setters go through it before they alter a field. changed()
 * then stores the new size and notifies listeners first, child rects second, so a resize travels
 * down the tree until a rect keeps its size. Even const getters may write the Transform and the
 * cached placement.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include "engine/object/SceneObject.h"
#include "engine/object/detail/ComponentCast.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectChangeListener.h"

namespace engine {

// The point in the parent that anchoredPosition counts from: the pivot's fraction of the way
// between the anchors. Anchors 0 and 1 with pivot 0.5 give the parent's centre.
glm::vec2 RectTransform::anchorReference(const Rect& parent) const noexcept {
    return parent.min() + parent.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

// With equal anchors the size is sizeDelta alone; anchors 0 and 1 in a parent 200 wide with a
// delta of -20 give 180.
glm::vec2 RectTransform::sizeIn(const Rect& parent) const noexcept {
    return parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

// Looks at the direct parent only: a plain Transform in between yields nullptr, even with a rect
// further up.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    if (p == nullptr) return nullptr;
    // Layout asks this many times per rect and frame; a found parent rect is remembered for as
    // long as it lives and stays the parent.
    if (p == parentRectOf_)
        if (RectTransform* known = parentRect_.get()) return known;
    RectTransform* found = p->sceneObject().getComponent<RectTransform>();
    parentRectOf_ = p;
    parentRect_ = found;
    return found;
}

Rect RectTransform::parentRectValue() const {
    const RectTransform* p = parentRect();
    return p != nullptr ? p->rect() : Rect{};
}

void RectTransform::refreshPlacement() const {
    Transform& t = transform();
    const Transform* parent = t.parent();
    const Rect parentRectNow = parentRectValue();
    const glm::vec2 reference = anchorReference(parentRectNow);
    const glm::vec2 local(t.localPosition());
    // On first placement or under a new parent the local position wins: the anchored position is
    // recomputed so the rect stays where it is.
    if (!placed_ || parent != lastParent_) {
        anchored_ = local - reference;
        lastSize_ = sizeIn(parentRectNow);
    } else if (local != lastLocal_) {
        // Moved through the Transform since: the move counts against the reference it was made
        // in.
        anchored_ = local - lastReference_;
    }
    placed_ = true;
    lastParent_ = parent;
    // Stored only after the branches above, which need the old reference. If it went from 0 to 50
    // while the Transform was moved to 30, anchored becomes 30 and place() puts the rect at 80.
    lastReference_ = reference;
    place();
}

void RectTransform::place() const {
    Transform& t = transform();
    const glm::vec2 target = lastReference_ + anchored_;
    const glm::vec3 local = t.localPosition();
    // Writes only on a real difference, and keeps z, which anchoring does not govern.
    if (target.x != local.x || target.y != local.y) t.setLocalPosition({target, local.z});
    lastLocal_ = target;
}

glm::vec2 RectTransform::anchoredPosition() const {
    refreshPlacement();
    return anchored_;
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    refreshPlacement();
    return {anchored_, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition(glm::vec2 value) {
    refreshPlacement();
    anchored_ = value;
    place();
}

void RectTransform::setAnchoredPosition3D(const glm::vec3& value) {
    setAnchoredPosition(glm::vec2(value));
    const glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({local.x, local.y, value.z});
}

void RectTransform::setAnchorMin(glm::vec2 value) {
    // Takes in any outside move while the old anchors still hold; afterwards it would be measured
    // wrongly.
    refreshPlacement();
    anchorMin_ = value;
    changed();
}

void RectTransform::setAnchorMax(glm::vec2 value) {
    refreshPlacement();
    anchorMax_ = value;
    changed();
}

void RectTransform::setPivot(glm::vec2 value) {
    refreshPlacement();
    // A pivot change shifts rect() without resizing it, so changed() needs this flag to notify
    // anyone.
    pivotMoved_ = value != pivot_;
    pivot_ = value;
    changed();
}

void RectTransform::setSizeDelta(glm::vec2 value) {
    refreshPlacement();
    sizeDelta_ = value;
    changed();
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// Moves the lower left corner and keeps the upper right. Anchored 10, delta 100, pivot 0.5 span
// -40 to 60; setting -20 gives delta 80 and anchored 20, spanning -20 to 60.
void RectTransform::setOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMin();
    const glm::vec2 position = anchoredPosition();
    sizeDelta_ -= offset;
    anchored_ = position + offset * (glm::vec2(1.0f) - pivot_);
    changed();
}

void RectTransform::setOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    const glm::vec2 position = anchoredPosition();
    sizeDelta_ += offset;
    anchored_ = position + offset * pivot_;
    changed();
}

Rect RectTransform::rect() const {
    // The size is kept up to date by every change that can alter it (this rect's setters, the
    // parent rect's changes, re-parenting), so reading it does not walk up the tree.
    if (!placed_) refreshPlacement();
    const glm::vec2 size = lastSize_;
    // The pivot is the local origin: width 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    const auto i = static_cast<int>(axis);
    const Rect parent = parentRectValue();
    glm::vec2 delta = sizeDelta_;
    // Solves sizeIn for the delta: size 150 under a parent of 200 with anchors 0 and 1 needs -50.
    delta[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::localCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
            glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    refreshPlacement();
    std::array<glm::vec3, 4> corners = localCorners();
    for (glm::vec3& c : corners) c = transform().transformPoint(c);
    return corners;
}

void RectTransform::changed() {
    place();
    const glm::vec2 size = sizeIn(parentRectValue());
    // What the children and the listeners see is rect(): its size and where the pivot puts it.
    const glm::vec2 before = lastSize_;
    // Stored before the callbacks, so a listener that calls rect() sees the new size.
    lastSize_ = size;
    const bool resized = before != size;
    if (!resized && !pivotMoved_) return;
    // Cleared before the callbacks, since a listener may call a setter that enters changed()
    // again.
    pivotMoved_ = false;
    // The listeners may add or destroy components: they are called from a copy of the list.
    const std::vector<Component*> components = sceneObject().components();
    for (Component* c : components)
        if (auto* listener = detail::componentCast<RectChangeListener>(c); listener && c->isAlive())
            listener->onRectTransformDimensionsChange();
    for (Transform* child : transform().children())
        if (auto* rect = child->sceneObject().getComponent<RectTransform>())
            rect->parentRectChanged();
}

void RectTransform::parentRectChanged() {
    refreshPlacement();
    changed();
}

void RectTransform::markLayoutDirty() {
    if (RectTransform* parent = parentRect()) LayoutRebuilder::markLayoutForRebuild(*parent);
}

void RectTransform::onEnabled() {
    // Children placed before this rect existed measured a zero parent rect.
    for (Transform* child : transform().children())
        if (auto* rect = child->sceneObject().getComponent<RectTransform>())
            rect->parentRectChanged();
    markLayoutDirty();
}

void RectTransform::onDisabled() {
    markLayoutDirty();
}

void RectTransform::onTransformParentChanged() {
    refreshPlacement();
    // refreshPlacement has already stored the size under the new parent, so changed() would see no
    // difference; the flag forces the notification.
    pivotMoved_ = true;
    changed();
    markLayoutDirty();
}

}  // namespace engine
