/*
 * Looks every laid-out glyph up in the atlas, which may rasterise it on the spot, and turns those
 * with ink into whole-pixel quads.
 */
#include "engine/text/GlyphQuads.h"

#include <cmath>

#include "engine/text/TextLayout.h"

namespace engine {

std::vector<GlyphQuad> buildGlyphQuads(const TextLayout& layout, GlyphAtlas& atlas, float originX,
                                       float originY) {
    std::vector<GlyphQuad> quads;
    quads.reserve(layout.glyphs.size());
    for (const PositionedGlyph& glyph : layout.glyphs) {
        const AtlasGlyph& entry =
            atlas.glyph(layout.fontOf(glyph), glyph.glyphIndex, glyph.pixelSize,
                        glyph.syntheticBold, glyph.syntheticItalic);
        if (!entry.hasInk()) continue;
        GlyphQuad quad;
        quad.page = entry.page;
        // The pen is rounded before the whole-number offset is added, so a pen at 30.4 with `left`
        // 2 gives column 32; `top` is subtracted because y grows downward.
        quad.x = static_cast<int>(std::lround(glyph.x + originX)) + entry.left;
        quad.y = static_cast<int>(std::lround(glyph.y + originY)) - entry.top;
        quad.width = entry.rect.width;
        quad.height = entry.rect.height;
        quad.source = entry.rect;
        quad.color = glyph.color;
        quads.push_back(quad);
    }
    return quads;
}

}  // namespace engine
