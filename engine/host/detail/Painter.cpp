/*
 * Turns coloured, textured corners into SDL draw calls. A quad is first tried as a whole-pixel
 * rectangle, and whatever does not qualify is split into two triangles for the geometry path,
 * which reuses two member buffers between calls. Blend mode, draw colour and texture tint are
 * state kept by SDL, so each drawing method sets what it needs before its call and relies on
 * nothing left by the one before.
 */
#include "engine/host/detail/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Corners closer than this (in pixels or texels) count as equal.
constexpr float kAligned = 1e-3f;

bool same(float a, float b) noexcept {
    return std::abs(a - b) <= kAligned;
}

SDL_Vertex toSdl(const PaintVertex& v) noexcept {
    return {{v.pixel.x, v.pixel.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
}

}  // namespace

void Painter::setClip(const SDL_Rect* rect) {
    SDL_RenderSetClipRect(renderer_, rect);
}

bool Painter::clip(SDL_Rect& out) const {
    if (SDL_RenderIsClipEnabled(renderer_) != SDL_TRUE) return false;
    SDL_RenderGetClipRect(renderer_, &out);
    return true;
}

// Floor, not a cast alone, keeps halves going up below zero too: 2.5 gives 3 and -2.5 gives -2.
// Rectangles that share an edge therefore round it to the same pixel, leaving neither gap nor
// overlap.
int roundPixel(float x) noexcept {
    return static_cast<int>(std::floor(x + 0.5f));
}

void Painter::quad(const std::array<PaintVertex, 4>& corners, SDL_Texture* texture) {
    if (asRectangle(corners, texture)) return;
    static constexpr std::uint32_t kIndices[6] = {0, 1, 2, 2, 3, 0};
    triangles(corners, kIndices, texture);
}

// True means the quad is dealt with, even when nothing was visible; false sends quad() on to
// triangles().
bool Painter::asRectangle(const std::array<PaintVertex, 4>& c, SDL_Texture* texture) {
    const Color32 color = c[0].color;
    for (const PaintVertex& v : c)
        if (!(v.color == color)) return false;
    // Either edge pairing makes a rectangle: 0-1 vertical and 1-2 horizontal, or the reverse.
    const bool upright = same(c[0].pixel.x, c[1].pixel.x) && same(c[2].pixel.x, c[3].pixel.x) &&
                         same(c[1].pixel.y, c[2].pixel.y) && same(c[3].pixel.y, c[0].pixel.y);
    const bool turned = same(c[0].pixel.y, c[1].pixel.y) && same(c[2].pixel.y, c[3].pixel.y) &&
                        same(c[1].pixel.x, c[2].pixel.x) && same(c[3].pixel.x, c[0].pixel.x);
    if (!upright && !turned) return false;
    // The corner with the smallest x and y and the one opposite it.
    std::size_t low = 0;
    // In a rectangle the smallest x + y is the upper-left corner, whichever corner the caller
    // began with. For (10,5), (10,25), (40,25), (40,5) the sums are 15, 35, 65 and 45, so low is
    // 0, its opposite is 2, and dst is 30 by 20 at (10,5).
    for (std::size_t i = 1; i < 4; ++i)
        if (c[i].pixel.x + c[i].pixel.y < c[low].pixel.x + c[low].pixel.y) low = i;
    const PaintVertex& a = c[low];
    const PaintVertex& b = c[(low + 2) % 4];
    const int x0 = roundPixel(a.pixel.x);
    const int y0 = roundPixel(a.pixel.y);
    const int x1 = roundPixel(b.pixel.x);
    const int y1 = roundPixel(b.pixel.y);
    ++counts_.copies;
    if (x1 <= x0 || y1 <= y0 || color.a == 0) return true;
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (texture == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    // The texture must run the same way as the pixels (u grows with x, v with y); a mirrored or
    // turned one goes through the triangles.
    bool sameWay = b.uv.x > a.uv.x && b.uv.y > a.uv.y;
    // The diagonal alone is not enough: a transposed texture still grows from a to b but has its
    // other two corners swapped.
    for (const PaintVertex& v : c) {
        const bool left = same(v.pixel.x, a.pixel.x);
        const bool top = same(v.pixel.y, a.pixel.y);
        sameWay =
            sameWay && same(v.uv.x, left ? a.uv.x : b.uv.x) && same(v.uv.y, top ? a.uv.y : b.uv.y);
    }
    // Takes the count back, as triangles() will count this quad instead.
    if (!sameWay) {
        --counts_.copies;
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const int sx0 = roundPixel(a.uv.x * static_cast<float>(w));
    const int sy0 = roundPixel(a.uv.y * static_cast<float>(h));
    const int sx1 = roundPixel(b.uv.x * static_cast<float>(w));
    const int sy1 = roundPixel(b.uv.y * static_cast<float>(h));
    if (sx1 <= sx0 || sy1 <= sy0) return true;
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    return true;
}

void Painter::triangles(std::span<const PaintVertex> vertices,
                        std::span<const std::uint32_t> indices, SDL_Texture* texture) {
    if (vertices.empty() || indices.size() < 3) return;
    vertices_.clear();
    for (const PaintVertex& v : vertices) vertices_.push_back(toSdl(v));
    indices_.clear();
    // Drops an incomplete last triangle: 8 indices draw as 6.
    const std::size_t count = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] >= vertices.size()) return;  // a broken mesh draws nothing
        indices_.push_back(static_cast<int>(indices[i]));
    }
    if (texture != nullptr) {
        // asRectangle() leaves its tint on the texture; white makes the vertex colours the only
        // tint here.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    counts_.triangles += static_cast<std::int64_t>(indices_.size() / 3);
}

// The blend mode stays off afterwards, which is harmless to the other methods because they set it
// again before drawing untextured shapes. SDL's clip rect still limits the fill.
void Painter::clear(const SDL_Rect& rect, Color32 color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderFillRect(renderer_, &rect);
}

}  // namespace engine::detail
