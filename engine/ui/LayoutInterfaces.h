// What layout asks of components: their sizes (layout elements) and their placing of rects
// (layout controllers).
#pragma once

namespace engine {

/// A component that tells layout how large its rect wants to be. Layout asks for the
/// horizontal values first (after calculateLayoutInputHorizontal()), places every rect
/// horizontally, then asks for the vertical values (after calculateLayoutInputVertical()), so a
/// text knows its width before it answers its height. A value below 0 means "no opinion".
/// Among several elements on one object the highest layoutPriority() with an opinion wins, and
/// the largest value among those.
///
/// \code
///   class Badge : public engine::Behaviour, public engine::ILayoutElement {
///       void calculateLayoutInputHorizontal() override {}
///       void calculateLayoutInputVertical() override {}
///       float preferredWidth() const override { return 64; }
///       float preferredHeight() const override { return 64; }
///   };
/// \endcode
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Works out the values of that axis before layout reads them (an element that knows them
    /// at all times does nothing here). The vertical one runs after the horizontal placing, so
    /// the element's width is final by then.
    /// @{
    virtual void calculateLayoutInputHorizontal() = 0;
    virtual void calculateLayoutInputVertical() = 0;
    /// @}
    /// The size below which the element is not shrunk, the size it asks for when there is room,
    /// and its share (a weight, not a size) of the room left over after the preferred sizes; in
    /// canvas units. -1 by default: no opinion.
    /// @{
    [[nodiscard]] virtual float minWidth() const { return -1.0f; }
    [[nodiscard]] virtual float preferredWidth() const { return -1.0f; }
    [[nodiscard]] virtual float flexibleWidth() const { return -1.0f; }
    [[nodiscard]] virtual float minHeight() const { return -1.0f; }
    [[nodiscard]] virtual float preferredHeight() const { return -1.0f; }
    [[nodiscard]] virtual float flexibleHeight() const { return -1.0f; }
    /// @}
    /// Which of several elements on one object is heard (0 by default; the highest wins).
    [[nodiscard]] virtual int layoutPriority() const { return 0; }

protected:
    ILayoutElement() = default;
    /// Elements copy with their component.
    /// @{
    ILayoutElement(const ILayoutElement&) = default;
    ILayoutElement& operator=(const ILayoutElement&) = default;
    /// @}
};

/// A component that places rects: its children's (a layout group) or its own. setLayout*
/// run after the matching calculateLayoutInput* of the whole subtree.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Sets the widths and x positions of the rects it controls, then the heights and y
    /// positions; layout runs every controller's horizontal pass before any vertical one.
    /// @{
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;
    /// @}

protected:
    ILayoutController() = default;
    /// Controllers copy with their component.
    /// @{
    ILayoutController(const ILayoutController&) = default;
    ILayoutController& operator=(const ILayoutController&) = default;
    /// @}
};

/// A controller that places its children (as opposed to its own rect): grid, horizontal and
/// vertical layout groups.
class ILayoutGroup : public ILayoutController {
protected:
    ILayoutGroup() = default;
};

/// Components with this on an object are left out by the layout group above.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    /// True: the object is neither placed nor measured by the layout group above it.
    [[nodiscard]] virtual bool ignoreLayout() const = 0;

protected:
    ILayoutIgnorer() = default;
    /// Ignorers copy with their component.
    /// @{
    ILayoutIgnorer(const ILayoutIgnorer&) = default;
    ILayoutIgnorer& operator=(const ILayoutIgnorer&) = default;
    /// @}
};

}  // namespace engine
