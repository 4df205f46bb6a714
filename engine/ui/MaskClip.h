// What the masks above a UI graphic do to it: the data a renderer reads to clip the graphic.
#pragma once

#include <cstdint>

#include "engine/math/Rect.h"

namespace engine {

/// How the masks (RectMask, Mask) above a graphic cut it, as the frame's canvas update found
/// it (Graphic::maskClip()). Everything a renderer needs to clip the graphic is here; a graphic
/// under no mask has the default value (nothing clipped, stencil depth 0). The host's
/// SceneRenderer draws by the rules below: the rect tested per fragment in the canvas's plane,
/// the stencil raised by the mask graphic's alpha.
///
/// The clip rectangle is in the local space of the graphic's root canvas (Canvas::rootCanvas()):
/// canvas units, the root canvas's pivot at the origin, y up. A renderer takes it to the world
/// with the root canvas's Transform::localToWorldMatrix() and on to the screen as it takes the
/// graphic's vertices (the graphic's own Transform::localToWorldMatrix() maps its mesh to the
/// same world). For an overlay canvas, and for a camera canvas that faces its camera squarely,
/// the clip is an axis-aligned rectangle of the screen as well (a scissor rectangle); in general
/// it is a rectangle in the canvas's plane.
///
/// Drawing rules:
/// - `clipped`: only the part of the graphic inside `rect` is drawn;
/// - `culled`: nothing of the graphic is inside `rect` (or `rect` is empty): it can be skipped
///   altogether (its mask chain still holds for its children: a culled sprite mask's children
///   are culled too, since its rect is part of theirs);
/// - stencil: a graphic draws only where the stencil buffer holds `stencilDepth` (0 under no
///   sprite mask, where the stencil is never written);
/// - `isMask` (the graphic is a sprite mask's own graphic): drawn as above, it raises the stencil
///   to `stencilDepth + 1` wherever it covers the pixel with an alpha above 0 (its colours reach
///   the picture only with `showsGraphic`); its subtree then draws at `stencilDepth + 1`; once
///   its last descendant is drawn, the renderer puts the stencil back to `stencilDepth` where
///   it raised it (drawing the mask's mesh again, for instance). Draw order within a canvas is
///   hierarchy order, so "after the subtree" is "before the next graphic that is not below it".
///
/// The rectangle of a sprite mask is part of its children's `rect` too: its stencil can only
/// narrow what its rect already lets through, and culling and scissoring use the rect. The
/// stencil holds 8 bits: `stencilDepth` stops at 255, and a mask graphic already at 255 raises
/// nothing (what lies deeper shares the last level).
///
/// \code
///   const engine::MaskClip& clip = graphic.maskClip();
///   if (clip.culled) return;
///   if (clip.clipped) setScissor(toScreen(rootCanvas, clip.rect));
///   setStencilTest(clip.stencilDepth);
/// \endcode
struct MaskClip {
    /// The intersection of the mask rectangles above the graphic, root canvas space; only
    /// meaningful with `clipped`.
    Rect rect;
    bool clipped = false;
    bool culled = false;
    /// The sprite masks above the graphic (not counting its own, when it is one), at most 255.
    std::uint8_t stencilDepth = 0;
    bool isMask = false;
    /// With `isMask`: whether the mask graphic's own colours show (Mask::showMaskGraphic).
    bool showsGraphic = true;

    friend bool operator==(const MaskClip&, const MaskClip&) = default;
};

}  // namespace engine
