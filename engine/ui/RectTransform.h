// Rect transforms: the placement of UI elements as rectangles anchored in their parent's rect.
#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

/// The axes of a rect.
enum class RectAxis : int { Horizontal = 0, Vertical = 1 };

/// A UI element's rectangle, on top of its object's Transform.
///
/// - The anchors (`anchorMin`, `anchorMax`, each 0..1 of the parent's rect per axis) mark a
///   region of the parent rect; the element's size is that region's size plus `sizeDelta`.
///   Equal anchors pin the element to one point; anchors 0 and 1 stretch it with the parent.
/// - The `pivot` (0..1 of the element's own size) is the point the element is placed and
///   rotated by: the object's local position is the pivot's position in the parent.
/// - The `anchoredPosition` is the pivot's position relative to the anchor reference point, the
///   point between the anchors taken at the pivot's ratios:
///   localPosition.xy = parentRect.min + parentRect.size × lerp(anchorMin, anchorMax, pivot)
///                      + anchoredPosition.
/// - rect() is the element's rectangle in its own local space, relative to the pivot:
///   (−pivot × size, size).
///
/// The parent rect is the rect of the parent object's RectTransform; an element whose parent
/// has none (a root canvas, or a rect under a plain object) sees a zero-sized parent rect at
/// the origin, so its anchored position is its local position.
///
/// The anchored position is what an element keeps when its parent's rect changes: a child
/// pinned to its parent's upper-right corner stays there when the parent grows. Writing the
/// object's local position through its Transform moves the element as well; the anchored
/// position follows on the next read. After a re-parent, the local position the Transform kept
/// is taken as it is and the anchored position derived from it in the new parent.
///
/// A change of size reaches the element's own components that track it (graphics redraw,
/// layout groups rearrange) and every child rect, at once.
///
/// \code
///   auto& rect = *panel->addComponent<engine::RectTransform>();
///   rect.setAnchorMin({1, 1});               // pinned to the parent's upper-right corner
///   rect.setAnchorMax({1, 1});
///   rect.setPivot({1, 1});
///   rect.setSizeDelta({200, 80});
///   rect.setAnchoredPosition({-10, -10});    // 10 units in from the corner
///   engine::Rect r = rect.rect();            // (-200, -80, 200, 80)
/// \endcode
class RectTransform final : public Behaviour {
public:
    RectTransform() = default;

    /// The placement values the class documentation describes; a new rect has anchors and
    /// pivot at (0.5, 0.5), a size delta of (100, 100) and an anchored position of (0, 0).
    /// Values are stored as given, not clamped: anchors or a pivot outside 0..1 place the rect
    /// outside its parent's, and a negative size gives a rect with a negative width or height.
    /// Setting anchors, pivot or size delta keeps the anchored position and moves the object's
    /// local position to match.
    /// @{
    [[nodiscard]] glm::vec2 anchorMin() const noexcept { return anchorMin_; }
    [[nodiscard]] glm::vec2 anchorMax() const noexcept { return anchorMax_; }
    [[nodiscard]] glm::vec2 pivot() const noexcept { return pivot_; }
    [[nodiscard]] glm::vec2 sizeDelta() const noexcept { return sizeDelta_; }
    [[nodiscard]] glm::vec2 anchoredPosition() const;
    /// @}
    /// The anchored position with the local position's z.
    [[nodiscard]] glm::vec3 anchoredPosition3D() const;
    /// @copydoc anchorMin()
    /// @{
    void setAnchorMin(glm::vec2 value);
    void setAnchorMax(glm::vec2 value);
    void setPivot(glm::vec2 value);
    void setSizeDelta(glm::vec2 value);
    void setAnchoredPosition(glm::vec2 value);
    /// @}
    /// Sets the anchored position and the local position's z.
    void setAnchoredPosition3D(const glm::vec3& value);

    /// The lower-left corner relative to the lower-left anchor, and the upper-right corner
    /// relative to the upper-right anchor. Setting one corner moves that corner only: size
    /// delta and anchored position change so that the opposite corner stays where it is.
    /// @{
    [[nodiscard]] glm::vec2 offsetMin() const;
    [[nodiscard]] glm::vec2 offsetMax() const;
    void setOffsetMin(glm::vec2 value);
    void setOffsetMax(glm::vec2 value);
    /// @}

    /// The element's rectangle in its local space (see the class documentation).
    [[nodiscard]] Rect rect() const;
    /// Sets sizeDelta so that the size along `axis` becomes `size`, anchors unchanged.
    void setSizeWithCurrentAnchors(RectAxis axis, float size);
    /// The corners in world space: lower left, upper left, upper right, lower right.
    [[nodiscard]] std::array<glm::vec3, 4> worldCorners() const;
    /// The corners in the local space of the object's Transform, same order.
    [[nodiscard]] std::array<glm::vec3, 4> localCorners() const;

    /// The rect transform of the parent object, or nullptr.
    [[nodiscard]] RectTransform* parentRect() const;
    /// The parent's rect (a zero rect when the parent has no rect transform).
    [[nodiscard]] Rect parentRectValue() const;

    /// Brings the object's local position and the anchored position into agreement now (reads
    /// do it on their own; the canvas update uses it after layout).
    void refreshPlacement() const;

protected:
    /// Re-places the child rects (they measured no parent rect before) and asks the layout
    /// around the element to be rebuilt.
    void onEnabled() override;
    /// Asks the layout around the element to be rebuilt without it.
    void onDisabled() override;
    void onTransformParentChanged() override;

private:
    [[nodiscard]] glm::vec2 anchorReference(const Rect& parent) const noexcept;
    [[nodiscard]] glm::vec2 sizeIn(const Rect& parent) const noexcept;
    /// Writes the local position from the anchored position.
    void place() const;
    /// After a change that may move or resize this rect: places it and, when the size changed,
    /// tells the object's listeners and every child rect.
    void changed();
    void parentRectChanged();
    void markLayoutDirty();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // The placement caches: the anchored position is the truth the local position is written
    // from; lastLocal_/lastReference_ detect moves made through the Transform since.
    mutable glm::vec2 anchored_{0.0f};
    mutable bool placed_ = false;
    mutable const Transform* lastParent_ = nullptr;
    mutable glm::vec2 lastLocal_{0.0f};
    mutable glm::vec2 lastReference_{0.0f};
    mutable glm::vec2 lastSize_{0.0f};
    mutable const Transform* parentRectOf_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
    // Set by a pivot change or a re-parent: rect() moved even when its size did not.
    bool pivotMoved_ = false;
};

}  // namespace engine
