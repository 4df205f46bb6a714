// A plain RGBA8 pixel buffer: the target of software text drawing, for tests and hosts without
// a GPU.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// One pixel, 8 bits a channel, not premultiplied.
struct Rgba8 {
    /// Red.
    std::uint8_t r = 0;
    /// Green.
    std::uint8_t g = 0;
    /// Blue.
    std::uint8_t b = 0;
    /// Opacity (255 opaque).
    std::uint8_t a = 0;

    /// Equal in all four channels.
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

/// `width` x `height` pixels, rows top to bottom, 4 bytes a pixel in R, G, B, A order (straight
/// alpha), so the bytes can go to a PNG writer or an RGBA32 texture as they are. A size below 0
/// counts as 0.
///
/// \code
///   engine::RgbaImage image(320, 64, engine::Color::white);
///   image.blend(10, 10, engine::Color::red, 128);   // half-covered red pixel
///   engine::Rgba8 p = image.pixel(10, 10);
/// \endcode
class RgbaImage {
public:
    RgbaImage() = default;
    /// `width` × `height` pixels of `fill` (sizes below 0 count as 0).
    RgbaImage(int width, int height, Color fill = Color::clear);

    /// Columns (0 for an empty image).
    [[nodiscard]] int width() const noexcept { return width_; }
    /// Rows (0 for an empty image).
    [[nodiscard]] int height() const noexcept { return height_; }
    /// The width × height × 4 bytes, row by row from the top.
    [[nodiscard]] const std::uint8_t* data() const noexcept { return pixels_.data(); }
    /// The bytes, to write them.
    [[nodiscard]] std::uint8_t* data() noexcept { return pixels_.data(); }

    /// Transparent black outside the image.
    [[nodiscard]] Rgba8 pixel(int x, int y) const noexcept;
    /// Ignored outside the image.
    void setPixel(int x, int y, Rgba8 value) noexcept;
    /// Sets every pixel to `color` (no blending).
    void fill(Color color) noexcept;
    /// Draws `color` over the pixel with `coverage` (0..255) of it, "source over"; ignored
    /// outside the image.
    void blend(int x, int y, Color color, std::uint8_t coverage) noexcept;
    /// blend() for a whole coverage mask (`width` x `height` bytes, rows `stride` bytes apart)
    /// with its upper-left corner at (x, y), clipped to the image.
    void blendMask(int x, int y, const std::uint8_t* coverage, int width, int height, int stride,
                   Color color) noexcept;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
