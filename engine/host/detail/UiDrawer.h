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
class SceneObject;
class Text;
}  // namespace engine

namespace engine::detail {

class Batcher;
class GpuDevice;
class ScreenMapping;
struct Shade;
class VideoFeed;

/// How a graphic is clipped on the GPU: a rect in the drawn canvas's space (kNoClip: none),
/// tested per fragment, and the stencil state it draws with. Made from the graphic's MaskClip,
/// which the canvas update computed.
struct GraphicClip {
    glm::vec4 rect = kNoClip;
    StencilState stencil;
};

/// Draws one canvas's graphics back to front: its tree in hierarchy order (a parent before its
/// children, earlier siblings first), leaving out nested canvases that sort on their own (they
/// are drawn as canvases of their own), what is inactive or disabled, and what its masks hide
/// entirely (MaskClip::culled, counted by graphicsCulled()). Vertices go to the
/// batcher in the canvas's own space, with the canvas's local-to-world matrix as the model
/// matrix, so consecutive graphics with the same texture and material share a draw call.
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
    void drawGraphic(Graphic& graphic, const GraphicClip& clip, const ScreenMapping& mapping);
    void drawText(Text& label, const glm::mat4& toCanvas, const glm::mat4& toWorld,
                  const Shade& shade, DrawState state, const GraphicClip& clip,
                  const ScreenMapping& mapping);
    const LabelLayout& layoutOf(Text& label);
    [[nodiscard]] DrawState stateFor(const Graphic& graphic, unsigned texture);

    GpuDevice& device_;
    Batcher& batcher_;
    GlyphAtlas& atlas_;
    VideoFeed& videos_;
    std::shared_ptr<Material> defaultMaterial_;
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
