// Layout rebuilds: marked dirty, run once per frame by the canvas update, or forced at once.
#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

/// Runs layout for a subtree of rects. A rebuild asks the layout elements of the subtree for
/// their horizontal sizes (children before parents), lets the controllers place the rects
/// horizontally (parents before children), and then does the same vertically.
///
/// Marking: markLayoutForRebuild(rect) finds the layout root of `rect` (the top-most rect of
/// an unbroken chain of layout groups above it, or `rect` itself) and, when that root has a
/// layout controller, queues it for the next canvas update. Graphics, layout groups and rect
/// transforms mark themselves when something that layout depends on changes; code marks a rect
/// when it changed something layout cannot see. Marks made while the canvas update rebuilds a
/// root are ignored for that root (its rebuild places what caused them).
///
/// \code
///   label.setText("A longer text");              // marks the layout above the label itself
///   engine::LayoutRebuilder::forceRebuildLayoutImmediate(content);   // lay out now
///   float h = content.rect().height;
/// \endcode
class LayoutRebuilder {
public:
    /// Queues the layout root of `rect` as Marking above says; nothing when no engine exists,
    /// the rect's object is inactive or the root has no layout controller.
    static void markLayoutForRebuild(RectTransform& rect);
    /// Rebuilds `root`'s subtree now, whatever is marked.
    static void forceRebuildLayoutImmediate(RectTransform& root);
    /// The layout root markLayoutForRebuild would queue for `rect`.
    [[nodiscard]] static RectTransform& layoutRootOf(RectTransform& rect);
};

}  // namespace engine
