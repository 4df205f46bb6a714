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
    virtual void calculateLayoutInputHorizontal() = 0;
    virtual void calculateLayoutInputVertical() = 0;
    [[nodiscard]] virtual float minWidth() const { return -1.0f; }
    [[nodiscard]] virtual float preferredWidth() const { return -1.0f; }
    [[nodiscard]] virtual float flexibleWidth() const { return -1.0f; }
    [[nodiscard]] virtual float minHeight() const { return -1.0f; }
    [[nodiscard]] virtual float preferredHeight() const { return -1.0f; }
    [[nodiscard]] virtual float flexibleHeight() const { return -1.0f; }
    [[nodiscard]] virtual int layoutPriority() const { return 0; }

protected:
    ILayoutElement() = default;
    ILayoutElement(const ILayoutElement&) = default;
    ILayoutElement& operator=(const ILayoutElement&) = default;
};

/// A component that places rects: its children's (a layout group) or its own. setLayout*
/// run after the matching calculateLayoutInput* of the whole subtree.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void setLayoutHorizontal() = 0;
    virtual void setLayoutVertical() = 0;

protected:
    ILayoutController() = default;
    ILayoutController(const ILayoutController&) = default;
    ILayoutController& operator=(const ILayoutController&) = default;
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
    [[nodiscard]] virtual bool ignoreLayout() const = 0;

protected:
    ILayoutIgnorer() = default;
    ILayoutIgnorer(const ILayoutIgnorer&) = default;
    ILayoutIgnorer& operator=(const ILayoutIgnorer&) = default;
};

}  // namespace engine
