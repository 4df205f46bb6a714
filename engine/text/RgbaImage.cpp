/*
 * Stores and blends straight-alpha pixels in one tightly packed byte vector. Float colours become
 * bytes once per call, and the blending after that is integer arithmetic with rounding.
 * Single-pixel blending goes through the mask routine, so clipping and the blend formula live in
 * one place.
 */
#include "engine/text/RgbaImage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t toByte(float channel) noexcept {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RgbaImage::RgbaImage(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // Widening to size_t before multiplying keeps a large image's byte count from overflowing int.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    this->fill(fill);
}

Rgba8 RgbaImage::pixel(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::setPixel(int x, int y, Rgba8 value) noexcept {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
}

void RgbaImage::fill(Color color) noexcept {
    const Rgba8 value{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = value.r;
        pixels_[i + 1] = value.g;
        pixels_[i + 2] = value.b;
        pixels_[i + 3] = value.a;
    }
}

void RgbaImage::blend(int x, int y, Color color, std::uint8_t coverage) noexcept {
    blendMask(x, y, &coverage, 1, 1, 1, color);
}

void RgbaImage::blendMask(int x, int y, const std::uint8_t* coverage, int width, int height,
                          int stride, Color color) noexcept {
    // The mask is clipped once here, so the loops need no bounds tests. With x = -3 the first
    // column drawn is 0, which reads mask byte 3; without overlap the loops do not run.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_);
    const int y1 = std::min(y + height, height_);
    const unsigned source[3] = {toByte(color.r), toByte(color.g), toByte(color.b)};
    const unsigned opacity = toByte(color.a);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* mask = coverage + static_cast<std::ptrdiff_t>(row - y) * stride;
        std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * width_ + x0) * 4;
        for (int column = x0; column < x1; ++column, p += 4) {
            // Adding 127 before dividing by 255 rounds to nearest: opacity 128 with coverage 128
            // gives 16511 / 255 = 64.
            const unsigned alpha = (opacity * mask[column - x] + 127u) / 255u;
            if (alpha == 0) continue;
            const unsigned keep = 255u - alpha;
            if (p[3] == 255) {
                // Over an opaque pixel, the usual background, the result stays opaque.
                for (int c = 0; c < 3; ++c)
                    p[c] =
                        static_cast<std::uint8_t>((source[c] * alpha + p[c] * keep + 127u) / 255u);
                continue;
            }
            // Straight alpha: the pixel below shows through with its own alpha times what the
            // source leaves; all weights are scaled by 255 * 255.
            const unsigned below = p[3] * keep;
            // `alpha` is above 0 here, so the divisor is too. Alpha 128 over a pixel of alpha 128
            // gives below = 128 * 127 = 16256 and total = 48896, stored as alpha 192. Over a fully
            // transparent pixel, `below` is 0 and the source colour comes out unchanged.
            const unsigned total = alpha * 255u + below;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(
                    (source[c] * alpha * 255u + p[c] * below + total / 2) / total);
            p[3] = static_cast<std::uint8_t>((total + 127u) / 255u);
        }
    }
}

}  // namespace engine
