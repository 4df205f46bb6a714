// What a component implements to hear that its object's rect changed size or shape.
#pragma once

namespace engine {

/// Components on an object with a RectTransform that implement this hear, at once, every change
/// of the rect's size or pivot (its rect()), whatever caused it: a setter, the parent's rect,
/// a canvas resizing with the screen. Graphics redraw, layout groups rearrange.
///
/// \code
///   class Frame : public engine::Behaviour, public engine::RectChangeListener {
///       void onRectTransformDimensionsChange() override { rebuildBorder(); }
///   };
/// \endcode
class RectChangeListener {
public:
    virtual ~RectChangeListener() = default;
    /// Called right after the change (on a disabled component too), before the child rects hear
    /// of theirs; rect() gives the new rect.
    virtual void onRectTransformDimensionsChange() = 0;

protected:
    RectChangeListener() = default;
    /// Listeners copy with their component.
    /// @{
    RectChangeListener(const RectChangeListener&) = default;
    RectChangeListener& operator=(const RectChangeListener&) = default;
    /// @}
};

}  // namespace engine
