// LContentLoop: a wrap-around list that shows a long data list with a fixed pool of widgets,
// moving one line of widgets from one end of the pool to the other as the content scrolls.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ui/LContentBase.h"

namespace lframe {

/// Put it on the scroll view's content (its own object is where the widgets go, and
/// `ContentRect` is normally that same rect). It keeps `maxItems` widgets, whatever the length
/// of the data: a grid of `ConstraintCount` cells across the scroll direction (columns of a
/// vertical list, rows of a horizontal one), cells `cell_x` × `cell_y` with `spacing_x` /
/// `spacing_y` between them, measured from the content's top-left corner. The content is sized
/// for the whole data; as it scrolls by a line, the line of widgets that left the view at one
/// end jumps to the other and takes the items `maxItems` further on (or back). Widgets whose
/// index falls outside the data are disabled. Nothing is created or destroyed while scrolling.
///
/// A scroll view that scrolls along both axes counts as horizontal where the list picks a
/// direction. `viewCenter` is not used.
///
/// \code
///   auto& list = *content->addComponent<lframe::LContentLoop>();
///   list.ContentRect = content;
///   list.maxItems = 12;          // 4 rows of 3 cover a view 3 rows high while it moves
///   list.ConstraintCount = 3;
///   list.UpdateContentData(&items);
///   list.SetWidgetId(WidgetIds::Cell, 0);
/// \endcode
class LContentLoop : public LContentBase {
public:
    int cell_x = 100;
    int cell_y = 100;
    int spacing_x = 5;
    int spacing_y = 5;
    /// The size of the widget pool.
    int maxItems = 1;
    /// Cells across the scroll direction; raised to at least 1 by Init.
    int ConstraintCount = 1;
    /// Mirrors the grid.
    bool IsInverse = false;
    /// The length of the whole pool along the scroll direction.
    float sizeExtents = 0.0f;
    glm::vec2 viewCenter{0.0f};
    /// The scroll offset in whole lines at the last wrap.
    int DataOffset = 0;
    /// The content's local position when Init ran.
    glm::vec3 startContentLocalPosition{0.0f};

    /// Loads `maxItems` widgets (the argument is not used).
    void Init(int size) override;
    void SetParent(engine::SceneObject& obj) override;
    void UpdateRectsize(int count) override;
    void OnWidgetLoadDone() override;
    void WrapContent(glm::vec2 value) override;

    /// Puts the pool back to its first layout, from the widgets' list order.
    void ResetChildPosition();
    /// Moves the first line of the pool to its other end: forward (`isAdd` on a vertical list,
    /// or not on a horizontal one) or back.
    void SetDataIndex(bool isAdd);
    /// Enables `item` with its data when its index lies within the data, else disables it.
    void UpdateItem(LBase_Widget& item);

private:
    [[nodiscard]] bool IsHorizontal() const;
    [[nodiscard]] bool IsVertical() const;
};

}  // namespace lframe
