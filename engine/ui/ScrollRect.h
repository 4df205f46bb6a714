// Scroll views: a content rect moved inside a viewport by drags, inertia, the wheel or code.
#pragma once

#include <glm/vec2.hpp>

#include "engine/assets/Event.h"
#include "engine/input/EventHandlers.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class Camera;

/// What keeps the content in view. The numbers are the usual engines'.
enum class MovementType : int {
    /// The content may leave the viewport for good.
    Unrestricted = 0,
    /// The content may be pulled past the edges, resisting more the further it goes (at most
    /// about half a view), and springs back when let go.
    Elastic = 1,
    /// The content stops at the edges.
    Clamped = 2,
};

/// A scroll view. `content` (usually a child of `viewport`) moves within `viewport` (or this
/// object's own rect) along the enabled axes. The view does not clip: a RectMask (or Mask) on the
/// viewport shows only what lies inside it and keeps pointers off the rest.
///
/// Movement defaults, which decide where a list comes to rest:
/// - movementType Elastic, elasticity 0.1 s: content pulled past an edge springs back with a
///   critically damped spring taking about 0.1 s;
/// - inertia on, decelerationRate 0.135: after a drag the content keeps its velocity, which
///   shrinks to 13.5 % per second (velocity × 0.135^dt each frame) and stops below 1 unit/s;
/// - scrollSensitivity 1: a wheel delta moves the content by that many units.
/// Movement runs on unscaled time (menus scroll while the game is paused).
///
/// Positions: normalizedPosition() is 0..1 per axis, horizontal 0 = left edge of the content in
/// view, vertical 0 = bottom and 1 = top; a content no larger than the view reads 0 (or 1 when
/// it sits past the view's low edge). Setting it moves the content at once and stops its
/// velocity on that axis.
///
/// `onValueChanged` fires from this component's late update, once per frame at most, whenever
/// the content moved or the view or content bounds changed since the last time (a drag,
/// inertia, the elastic spring, a set position, a layout change), with normalizedPosition().
/// Scrollbars given in `horizontalScrollbar` / `verticalScrollbar` (when enabled, or at any
/// time: the next late update takes them up) take the view's share of the content as their
/// size, follow the content, and moving them (code, or a drag or press of the bar) moves it.
///
/// Drag entry points, for helpers that pass drags on: beginDrag(), drag() and endDrag() with the
/// pointer's screen position and the canvas's event camera. The event system calls them through
/// the drag handlers, for the left button and fingers, so a drag that starts on an item of the
/// list (which handles no drags itself) moves the list; a press stops the inertia; the wheel
/// scrolls (scroll(), wheel up moving the view up the content).
///
/// \code
///   auto& scroll = *listObject->addComponent<engine::ScrollRect>();
///   scroll.content = contentRect;
///   scroll.viewport = viewportRect;
///   viewportRect->sceneObject().addComponent<engine::RectMask>();
///   scroll.horizontal = false;
///   scroll.onValueChanged.addListener([](glm::vec2 p) { engine::Log::info("{0}", p.y); });
///   scroll.setVerticalNormalizedPosition(1.0f);   // to the top
/// \endcode
class ScrollRect final : public Behaviour,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<glm::vec2> onValueChanged;

    [[nodiscard]] glm::vec2 velocity() const noexcept { return velocity_; }
    void setVelocity(glm::vec2 velocity) noexcept { velocity_ = velocity; }
    void stopMovement() noexcept { velocity_ = glm::vec2(0.0f); }

    [[nodiscard]] glm::vec2 normalizedPosition();
    void setNormalizedPosition(glm::vec2 position);
    [[nodiscard]] float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float value) { setNormalizedAxis(value, 0); }
    [[nodiscard]] float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float value) { setNormalizedAxis(value, 1); }

    /// Starts a drag at the pointer; false when the point is not on the view's plane or the
    /// component is off.
    bool beginDrag(glm::vec2 screenPoint, const Camera* camera);
    void drag(glm::vec2 screenPoint, const Camera* camera);
    void endDrag() noexcept { dragging_ = false; }
    [[nodiscard]] bool isDragging() const noexcept { return dragging_; }
    /// A wheel turn: moves the content by `delta` × scrollSensitivity (on a single-axis view,
    /// the larger component of `delta` moves along that axis).
    void scroll(glm::vec2 delta);

    void onInitializePotentialDrag(PointerEventData& data) override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void onScroll(PointerEventData& data) override;

    /// The view and content bounds in the view's local space, as the last update saw them.
    [[nodiscard]] Rect viewBounds() const noexcept { return viewBounds_; }
    [[nodiscard]] Rect contentBounds() const noexcept { return contentBounds_; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onLateUpdate() override;

private:
    [[nodiscard]] RectTransform& viewRect() const;
    void updateBounds();
    [[nodiscard]] glm::vec2 calculateOffset(glm::vec2 delta) const;
    void setContentAnchoredPosition(glm::vec2 position);
    void setNormalizedAxis(float value, int axis);
    void updateScrollbars(glm::vec2 offset);
    /// Listens to the scrollbars now in the fields (and no longer to others); true on a change.
    bool bindScrollbars();
    void updatePrevData();

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    Rect viewBounds_;
    Rect contentBounds_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
    Event<float>::ListenerId horizontalListener_ = 0;
    Event<float>::ListenerId verticalListener_ = 0;
    Ref<Scrollbar> listenedHorizontal_;
    Ref<Scrollbar> listenedVertical_;
};

}  // namespace engine
