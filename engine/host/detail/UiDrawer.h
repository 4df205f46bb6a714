// Internal: drawing the graphics of a canvas (images, raw images with textures or video, text
// labels) through the batcher.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/host/detail/GpuTypes.h"
#include "engine/object/Ref.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"

namespace engine {
class Canvas;
class GlyphAtlas;
class Graphic;
class Material;
struct MaskClip;
class Shader;
class SceneObject;
class Text;
}  // namespace engine

namespace engine::detail {

class Batcher;
class GpuDevice;
class ScreenMapping;
struct Shade;
class VideoFeed;

/// How a graphic is clipped on the GPU, made from the MaskClip the canvas update gave it: a rect
/// in the drawn canvas's space (kNoClip: none), tested per fragment, and the stencil level it
/// draws at (the sprite masks above it; 0: the stencil is not tested).
struct GraphicClip {
    glm::vec4 rect = kNoClip;
    std::uint8_t stencilDepth = 0;
};

/// Draws one canvas's graphics back to front: its tree in hierarchy order (a parent before its
/// children, earlier siblings first), leaving out nested canvases that sort on their own (they
/// are drawn as canvases of their own), what is inactive or disabled, and what its masks hide
/// entirely (MaskClip::culled, counted by graphicsCulled()). Vertices go to the
/// batcher in the canvas's own space, with the canvas's local-to-world matrix as the model
/// matrix, so consecutive graphics with the same texture and material share a draw call.
///
/// Sprite masks: a mask graphic is drawn (when it shows) at its own level, then its shape (texel
/// × vertex alpha × "_Color" above 0, by the engine's stages with their alpha test, colour
/// writes off) raises the stencil by one where it already holds that level, so nested masks
/// cut to the overlap; its subtree tests Equal to the new level; after the subtree the same
/// shape lowers it back. A mask graphic that draws nothing (no mesh, alpha 0 from its canvas
/// groups) raises nothing: its children do not show.
class UiDrawer {
public:
    UiDrawer(GpuDevice& device, Batcher& batcher, GlyphAtlas& atlas, VideoFeed& videos);
    ~UiDrawer();

    void drawCanvas(Canvas& canvas, const ScreenMapping& mapping);
    /// Forgets the layouts of labels that are gone.
    void endFrame();

    [[nodiscard]] std::int64_t graphicsDrawn() const noexcept { return graphics_; }
    [[nodiscard]] std::int64_t glyphsDrawn() const noexcept { return glyphs_; }
    /// Graphics left out because their masks hide all of them.
    [[nodiscard]] std::int64_t graphicsCulled() const noexcept { return culled_; }
    void resetCounts() noexcept { graphics_ = glyphs_ = culled_ = 0; }

    /// What a draw of a graphic does: its colours at its stencil level, or a mask's shape
    /// raised into the stencil before its subtree and lowered after it.
    enum class Pass : std::uint8_t { Color, MaskIn, MaskOut };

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
    /// The GPU's form of `clip`: its rect taken from the root canvas's space to the drawn one's.
    [[nodiscard]] GraphicClip clipOf(const MaskClip& clip) const;
    /// Sends the graphic's triangles for `pass`; false when nothing was sent.
    bool drawGraphic(Graphic& graphic, const GraphicClip& clip, Pass pass,
                     const ScreenMapping& mapping);
    bool drawText(Text& label, const glm::mat4& toCanvas, const glm::mat4& toWorld,
                  const Shade& shade, DrawState state, Pass pass, const GraphicClip& clip,
                  const ScreenMapping& mapping);
    const LabelLayout& layoutOf(Text& label);
    [[nodiscard]] DrawState stateFor(const Graphic& graphic, unsigned texture, Pass pass,
                                     std::uint8_t depth);

    GpuDevice& device_;
    Batcher& batcher_;
    GlyphAtlas& atlas_;
    VideoFeed& videos_;
    std::shared_ptr<Material> defaultMaterial_;
    std::shared_ptr<Shader> shapeShader_;
    glm::mat4 worldToCanvas_{1.0f};
    /// From the root canvas's space (where mask clips are) to the drawn canvas's.
    glm::mat4 rootToCanvas_{1.0f};
    bool drawnIsRoot_ = true;
    std::unordered_map<std::uint64_t, LabelLayout> labels_;
    std::vector<Vertex2D> scratch_;
    std::int64_t graphics_ = 0;
    std::int64_t glyphs_ = 0;
    std::int64_t culled_ = 0;
};

}  // namespace engine::detail
