// Drawing the graphics of a canvas: images, raw images (textures and video), text labels.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/object/Ref.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"

namespace engine {
class Canvas;
class GlyphAtlas;
class Graphic;
class SceneObject;
class Text;
}  // namespace engine

namespace engine::detail {

class Painter;
class ScreenMapping;
class TextureCache;
class VideoFeed;

/// Draws one canvas's graphics back to front: its tree in hierarchy order (a parent before its
/// children, earlier siblings first), leaving out nested canvases that sort on their own (they
/// are drawn as canvases of their own) and what is inactive or disabled.
class UiPainter {
public:
    UiPainter(Painter& painter, TextureCache& textures, GlyphAtlas& atlas, VideoFeed& videos)
        : painter_(painter), textures_(textures), atlas_(atlas), videos_(videos) {}

    void drawCanvas(Canvas& canvas, const ScreenMapping& mapping);
    /// Forgets the layouts of labels that are gone.
    void endFrame();

    [[nodiscard]] std::int64_t graphicsDrawn() const noexcept { return graphics_; }
    [[nodiscard]] std::int64_t glyphsDrawn() const noexcept { return glyphs_; }
    void resetCounts() noexcept { graphics_ = glyphs_ = 0; }

private:
    struct LabelLayout {
        Ref<Text> label;
        std::string text;
        TextSettings settings;
        bool truncate = true;
        TextLayout layout;
        /// The glyphs the label's mesh has a quad for, in mesh order.
        std::vector<std::uint32_t> kept;
    };

    void visit(const SceneObject& object, Canvas* owner, Canvas& batch,
               const ScreenMapping& mapping);
    void drawGraphic(Graphic& graphic, const ScreenMapping& mapping);
    void drawText(Text& label, const glm::mat4& toWorld, float alpha, const ScreenMapping& mapping);
    const LabelLayout& layoutOf(Text& label);

    Painter& painter_;
    TextureCache& textures_;
    GlyphAtlas& atlas_;
    VideoFeed& videos_;
    std::unordered_map<std::uint64_t, LabelLayout> labels_;
    std::int64_t graphics_ = 0;
    std::int64_t glyphs_ = 0;
};

}  // namespace engine::detail
