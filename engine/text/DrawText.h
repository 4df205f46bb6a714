// Software text drawing: a laid-out text blended into an RGBA image.
#pragma once

namespace engine {

class GlyphAtlas;
class RgbaImage;
struct TextLayout;

/// Draws `layout` into `image` with the layout's rect at (`originX`, `originY`): each glyph's
/// coverage from `atlas` (rasterised into it as needed) blended "source over" in the glyph's
/// colour. What falls outside the image is clipped. The pixels are the ones a renderer gets
/// from buildGlyphQuads() with the same atlas.
///
/// \code
///   engine::GlyphAtlas atlas;
///   engine::RgbaImage image(240, 60, engine::Color::white);
///   engine::drawText(image, engine::layoutText("Hello, 世界", settings), atlas);
/// \endcode
void drawText(RgbaImage& image, const TextLayout& layout, GlyphAtlas& atlas, float originX = 0.0f,
              float originY = 0.0f);

}  // namespace engine
