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
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    AtlasRect source;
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
