// A laid-out text as textured rectangles: what a renderer submits, one quad per inked glyph.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

struct TextLayout;

/// One glyph to draw: the rect `x, y, width, height` of the target (pixels, y down, whole
/// numbers) shows `source` of atlas page `page` one to one, tinted with `color` (the page gives
/// the alpha).
struct GlyphQuad {
    /// The atlas page the glyph is on.
    int page = 0;
    /// Left edge on the target.
    int x = 0;
    /// Top edge on the target (y down).
    int y = 0;
    /// Columns, the same as source's.
    int width = 0;
    /// Rows, the same as source's.
    int height = 0;
    /// The glyph's bitmap on the page.
    AtlasRect source;
    /// The glyph's colour (the text's or its markup's).
    Color color;
};

/// The quads of every inked glyph of `layout`, in layout order, with the layout's origin (its
/// rect's upper-left corner) at (`originX`, `originY`) of the target. Glyphs are rasterised
/// into `atlas` as needed; pen positions are rounded to whole pixels, so a quad maps texels to
/// pixels exactly.
///
/// \code
///   for (const engine::GlyphQuad& q : engine::buildGlyphQuads(layout, atlas, 20, 40)) {
///       // draw texture of atlas.pages()[q.page], source q.source, at q.x, q.y, tinted q.color
///   }
/// \endcode
[[nodiscard]] std::vector<GlyphQuad> buildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas,
                                                     float originX = 0.0f, float originY = 0.0f);

}  // namespace engine
