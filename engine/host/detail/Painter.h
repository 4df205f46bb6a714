// The scene renderer's drawing primitives on an SDL renderer, with the host's pixel rules.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/host/detail/Sdl.h"
#include "engine/math/Color32.h"

namespace engine::detail {

/// A corner to draw: a target pixel position (x right, y down, 0, 0 the upper-left corner of the
/// target), a colour with straight alpha, and texture coordinates with v down (0, 0 the upper-left
/// texel's corner).
struct PaintVertex {
    glm::vec2 pixel{0.0f};
    Color32 color;
    glm::vec2 uv{0.0f};
};

/// Counts of one frame's drawing.
struct PaintCounts {
    std::int64_t copies = 0;     ///< axis-aligned rectangles copied or filled
    std::int64_t triangles = 0;  ///< triangles rasterised
};

/// Draws on one SDL renderer. Every primitive blends "source over" with straight alpha.
///
/// A quad whose corners form an axis-aligned rectangle in one colour, with its texture (if any)
/// mapped the same way round, is drawn as a rectangle: its edges are rounded to the nearest whole
/// pixel (x.5 rounds up) and its texture rect to whole texels, then every pixel of it shows the
/// texel under the pixel's centre. Everything else goes through SDL_RenderGeometry, which
/// draws a pixel when its centre is inside a triangle and interpolates the corners' colours and
/// texture coordinates. Both draw the same pixels for a rectangle with whole-pixel edges.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    void setRenderer(SDL_Renderer* renderer) noexcept { renderer_ = renderer; }

    /// Corners in order around the quad (two triangles 0-1-2 and 2-3-0).
    void quad(const std::array<PaintVertex, 4>& corners, SDL_Texture* texture = nullptr);
    /// Triangles: three indices into `vertices` each.
    void triangles(std::span<const PaintVertex> vertices, std::span<const std::uint32_t> indices,
                   SDL_Texture* texture = nullptr);
    /// Fills the pixels of `rect` with an opaque colour, replacing what was there.
    void clear(const SDL_Rect& rect, Color32 color);
    /// Limits drawing to `rect` (nullptr: the whole target). An empty rect would lift the limit
    /// in SDL: callers skip what it would draw instead.
    void setClip(const SDL_Rect* rect);
    /// The rect drawing is limited to; false when it is not limited.
    [[nodiscard]] bool clip(SDL_Rect& out) const;

    [[nodiscard]] const PaintCounts& counts() const noexcept { return counts_; }
    void resetCounts() noexcept { counts_ = {}; }

private:
    bool asRectangle(const std::array<PaintVertex, 4>& corners, SDL_Texture* texture);

    SDL_Renderer* renderer_;
    PaintCounts counts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

/// x rounded to the nearest whole number, halves up: the host's rounding of rectangle edges.
[[nodiscard]] int roundPixel(float x) noexcept;

}  // namespace engine::detail
