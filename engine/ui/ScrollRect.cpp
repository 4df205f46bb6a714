/*
 * Moves a content rect inside a view by changing its anchored position, and keeps two scrollbars
 * and a change event in step with it. Each path first measures view and content as boxes in the
 * view's local space, then works out a new position and a correction for any gap at the edges.
 * Drags and the wheel move the content at once, while the late update runs the spring and inertia,
 * samples the drag velocity and compares the result with the last recorded state. That record has
 * to be renewed last, since both the velocity and the change test read it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/frame/FrameTime.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

/// How far content pulled `overStretching` past an edge of a view `viewSize` long shows: it
/// approaches about half the view's size however far it is pulled.
float rubberDelta(float overStretching, float viewSize) {
    // A view without length would cause a division by zero below.
    if (viewSize == 0.0f) return 0.0f;
    // The sign is dropped here and put back in the result. A pull of 100 in a view of 200 gives
    // 100 × 0.55 / 200 = 0.275, and (1 − 1 / 1.275) × 200 shows about 43 of it.
    const float pulled = std::abs(overStretching) * 0.55f / viewSize;
    return (1.0f - 1.0f / (pulled + 1.0f)) * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

/// A critically damped spring from `current` toward `target` taking about `smoothTime`.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        // The velocity goes as well, or the next step would carry the value past the target again.
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace

// Without a viewport the object's own rect serves; RequiredComponents lists RectTransform, which
// is why the lookup is dereferenced without a test.
RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return *v;
    return *sceneObject().getComponent<RectTransform>();
}

void ScrollRect::updateBounds() {
    RectTransform& view = viewRect();
    viewBounds_ = view.rect();
    RectTransform* c = content.get();
    if (c == nullptr) {
        contentBounds_ = Rect{};
        return;
    }
    // Starting from the opposite extremes lets the first corner replace both values.
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{std::numeric_limits<float>::lowest()};
    // Going through world space takes in scale and rotation between content and view; a turned
    // content is measured by the upright box around its corners.
    for (const glm::vec3& corner : c->worldCorners()) {
        const glm::vec2 p(view.transform().inverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 size = hi - lo;
    glm::vec2 center = (lo + hi) * 0.5f;
    // Content smaller than the view counts as view-sized, placed by its pivot, so that it rests
    // where its pivot says (a list pinned at the top stays at the top).
    const glm::vec2 excess = viewBounds_.size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // The padding goes on the side away from the pivot. In a view spanning 0..100, content
            // at 60..100 with pivot y = 1 has an excess of 60, so its centre moves from 80 to 50
            // and it counts as 0..100 with its top edge unmoved.
            center[axis] -= excess[axis] * (c->pivot()[axis] - 0.5f);
            size[axis] = viewBounds_.size()[axis];
        }
    }
    contentBounds_ = Rect::fromMinMax(center - size * 0.5f, center + size * 0.5f);
}

// Returns the shift that would bring the content back to the view's edges once it had moved by
// `delta`; zero means no gap on an enabled axis. For a view of 0..100, content at 10..210 gives
// −10 and content at −120..80 gives +20. Gaps up to 0.001 are ignored, so rounding does not wake
// the spring.
glm::vec2 ScrollRect::calculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float lo = contentBounds_.min()[axis] + delta[axis];
        const float hi = contentBounds_.max()[axis] + delta[axis];
        const float belowLow = viewBounds_.min()[axis] - lo;
        const float aboveHigh = viewBounds_.max()[axis] - hi;
        if (belowLow < -0.001f)
            offset[axis] = belowLow;
        else if (aboveHigh > 0.001f)
            offset[axis] = aboveHigh;
    }
    return offset;
}

// Drags, the wheel and the late update all write through here, which is what holds a disabled axis
// still. The bounds are measured again after a move, so callers go on with current ones.
void ScrollRect::setContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (c == nullptr) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->setAnchoredPosition(position);
    updateBounds();
}

glm::vec2 ScrollRect::normalizedPosition() {
    updateBounds();
    glm::vec2 out{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 0..100 and content at −50..250, 200 units are hidden and 50 lie past the
        // low edge, which reads 0.25. The result is not clamped: content pulled 10 units inside
        // the low edge reads −0.05.
        const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
        const float past = viewBounds_.min()[axis] - contentBounds_.min()[axis];
        if (hidden <= 0.001f)
            out[axis] = past > 0.001f ? 1.0f : 0.0f;
        else
            out[axis] = past / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    setNormalizedAxis(position.x, 0);
    setNormalizedAxis(position.y, 1);
}

// Runs normalizedPosition() backwards for one axis. It writes the content's position directly, so
// it also moves an axis that is switched off for drags and the wheel.
void ScrollRect::setNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (c == nullptr) return;
    updateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // For 200 hidden units and a value of 1, the content's low edge belongs 200 below the view's;
    // if it now lies 50 below, the anchored position drops by 150.
    const float wantedMin = viewBounds_.min()[axis] - value * hidden;
    glm::vec2 anchored = c->anchoredPosition();
    const float target = anchored[axis] + wantedMin - contentBounds_.min()[axis];
    // A shift of 0.01 or less is dropped, so setting the present position again neither touches
    // the rect nor stops a movement.
    if (std::abs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        c->setAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
        updateBounds();
    }
}

bool ScrollRect::beginDrag(glm::vec2 screenPoint, const Camera* camera) {
    if (!isActiveAndEnabled() || !content) return false;
    updateBounds();
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(viewRect(), screenPoint, camera,
                                                                  pointerStart_))
        return false;
    // The pointer and content positions are kept as a pair, and drag() measures from both for as
    // long as the drag lasts.
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    return true;
}

void ScrollRect::drag(glm::vec2 screenPoint, const Camera* camera) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(viewRect(), screenPoint, camera,
                                                                  local))
        return;
    updateBounds();
    // Working from the start of the drag rather than the last event keeps the rubber band's
    // shortening from adding up, and the content returns under the pointer when the pull is
    // undone.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = calculateOffset(position - content->anchoredPosition());
    // The full correction puts the content exactly at the edge, which is the end result for
    // Clamped. Elastic then gives back part of the pull: 100 past the low edge of a 200 long view
    // has offset −100, and subtracting about −43 leaves the content 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= rubberDelta(offset[axis], viewBounds_.size()[axis]);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::scroll(glm::vec2 delta) {
    if (!isActiveAndEnabled() || !content) return;
    updateBounds();
    // On a vertical view a sideways wheel still scrolls: a delta of (3, 1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may be wheeled past the edge here; the late update springs it back.
    if (movementType == MovementType::Clamped)
        position += calculateOffset(position - content->anchoredPosition());
    setContentAnchoredPosition(position);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left) stopMovement();
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left) beginDrag(data.position, data.pressEventCamera());
}

void ScrollRect::onDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left) drag(data.position, data.pressEventCamera());
}

void ScrollRect::onEndDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left) endDrag();
}

void ScrollRect::onScroll(PointerEventData& data) {
    // The wheel's y points away from the user; content moves the other way to show what is above.
    scroll({data.scrollDelta.x, -data.scrollDelta.y});
}

void ScrollRect::onLateUpdate() {
    RectTransform* c = content.get();
    if (c == nullptr) return;
    // Layout or other code may have resized either rect since the last frame.
    updateBounds();
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 offset = calculateOffset(glm::vec2(0.0f));
    // Scrollbars given (or changed) since the view was enabled.
    if (bindScrollbars()) updateScrollbars(offset);
    // During a drag the pointer alone places the content, so spring and inertia wait until it
    // ends.
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // Position plus offset is the resting place at the edge. This branch comes before
                // the inertia test, so elastic content springs back even with inertia off.
                position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: two
                // steps of 0.5 s multiply to the same factor as one of 1 s.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += calculateOffset(position - c->anchoredPosition());
        setContentAnchoredPosition(position);
    }
    // Samples the velocity that inertia carries on after release. Blending by dt × 10 takes 20 %
    // of the newest measurement at 0.02 s per frame, which evens out jerky pointer input.
    if (dragging_ && inertia && dt > 0.0f) {
        const glm::vec2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        updateScrollbars(offset);
        // The first recorded state raises no event, as there is nothing to compare it with. A
        // listener that sets the position through this component has its move recorded just below,
        // so it does not raise another event next frame.
        if (hasPrev_) onValueChanged.invoke(normalizedPosition());
        updatePrevData();
    }
}

void ScrollRect::updatePrevData() {
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

void ScrollRect::updateScrollbars(glm::vec2 offset) {
    // This call also refreshes the bounds that the lambda reads.
    const glm::vec2 position = normalizedPosition();
    auto follow = [&](Scrollbar* bar, int axis) {
        if (bar == nullptr) return;
        const float contentSize = contentBounds_.size()[axis];
        // The bar shrinks while content is pulled past an edge: a view of 100 over content of 400
        // gives 0.25, and an offset of 20 makes it 0.2.
        bar->setSize(
            contentSize > 0.0f
                ? std::clamp((viewBounds_.size()[axis] - std::abs(offset[axis])) / contentSize,
                             0.0f, 1.0f)
                : 1.0f);
        // A notifying write would come back through the bar's listener into setNormalizedAxis(),
        // moving the content and stopping its velocity.
        bar->setValueWithoutNotify(position[axis]);
    };
    follow(horizontalScrollbar.get(), 0);
    follow(verticalScrollbar.get(), 1);
}

bool ScrollRect::bindScrollbars() {
    bool changed = false;
    auto bind = [&](const Ref<Scrollbar>& wanted, Ref<Scrollbar>& listened,
                    Event<float>::ListenerId& id, int axis) {
        if (listened.get() == wanted.get()) return;
        // Left in place, this listener would let a replaced bar go on moving the content.
        if (Scrollbar* old = listened.get()) old->onValueChanged.removeListener(id);
        listened = wanted;
        if (Scrollbar* bar = listened.get())
            id = bar->onValueChanged.addListener(
                [this, axis](float value) { setNormalizedAxis(value, axis); });
        changed = true;
    };
    bind(horizontalScrollbar, listenedHorizontal_, horizontalListener_, 0);
    bind(verticalScrollbar, listenedVertical_, verticalListener_, 1);
    return changed;
}

void ScrollRect::onEnabled() {
    bindScrollbars();
    if (content) {
        updateBounds();
        updateScrollbars(calculateOffset(glm::vec2(0.0f)));
        // Recording the state here keeps enabling from raising onValueChanged by itself.
        updatePrevData();
    }
}

// The listeners capture `this`, so they are taken off the bars here. Clearing the listened
// references makes bindScrollbars() see a difference and subscribe again on the next enable.
void ScrollRect::onDisabled() {
    if (Scrollbar* h = listenedHorizontal_.get())
        h->onValueChanged.removeListener(horizontalListener_);
    if (Scrollbar* v = listenedVertical_.get()) v->onValueChanged.removeListener(verticalListener_);
    listenedHorizontal_.reset();
    listenedVertical_.reset();
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

}  // namespace engine
