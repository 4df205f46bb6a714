/*
 * Blends each quad from buildGlyphQuads() into the image, reading its mask straight from the atlas
 * page that holds the glyph.
 */
#include "engine/text/DrawText.h"

#include "engine/text/GlyphQuads.h"
#include "engine/text/RgbaImage.h"
#include "engine/text/TextLayout.h"

namespace engine {

void drawText(RgbaImage& image, const TextLayout& layout, GlyphAtlas& atlas, float originX,
              float originY) {
    for (const GlyphQuad& quad : buildGlyphQuads(layout, atlas, originX, originY)) {
        const AtlasPage& page = atlas.pages()[static_cast<std::size_t>(quad.page)];
        // The mask is a window in the page, so rows step by page.width: source (3, 2) on a
        // 256-wide page starts at byte 515.
        const std::uint8_t* coverage = page.coverage.data() +
                                       static_cast<std::size_t>(quad.source.y) * page.width +
                                       quad.source.x;
        image.blendMask(quad.x, quad.y, coverage, quad.width, quad.height, page.width, quad.color);
    }
}

}  // namespace engine
