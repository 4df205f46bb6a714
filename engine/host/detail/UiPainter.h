// Drawing the graphics of a canvas: images, raw images (textures and video), text labels.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/host/detail/Sdl.h"
#include "engine/object/Ref.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"

namespace engine {
class Canvas;
class GlyphAtlas;
class Graphic;
struct MaskClip;
class SceneObject;
class Text;
}  // namespace engine

namespace engine::detail {

class Painter;
class ScreenMapping;
struct Shade;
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
    /// Graphics left out because their masks hide all of them.
    [[nodiscard]] std::int64_t graphicsCulled() const noexcept { return culled_; }
    void resetCounts() noexcept { graphics_ = glyphs_ = culled_ = 0; }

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

    /// The clip of one canvas's drawing: the target's limit when it began (a camera's
    /// viewport), the canvas's own space, and the limit set now.
    struct ClipScope {
        bool hasBase = false;
        SDL_Rect base{};
        glm::mat4 canvasToWorld{1.0f};
        bool limited = false;
        SDL_Rect current{};
    };

    void visit(const SceneObject& object, Canvas* owner, Canvas& batch,
               const ScreenMapping& mapping, ClipScope& scope);
    /// Limits drawing to `clip` (false: nothing of it is on the target) or lifts the mask's limit.
    bool applyClip(const MaskClip& clip, const ScreenMapping& mapping, ClipScope& scope);
    void drawGraphic(Graphic& graphic, const ScreenMapping& mapping);
    void drawText(Text& label, const glm::mat4& toWorld, const Shade& shade,
                  const ScreenMapping& mapping);
    const LabelLayout& layoutOf(Text& label);

    Painter& painter_;
    TextureCache& textures_;
    GlyphAtlas& atlas_;
    VideoFeed& videos_;
    std::unordered_map<std::uint64_t, LabelLayout> labels_;
    std::int64_t graphics_ = 0;
    std::int64_t glyphs_ = 0;
    std::int64_t culled_ = 0;
};

}  // namespace engine::detail
