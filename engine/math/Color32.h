// Colours with 8-bit channels: what UI vertices carry.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

/// An RGBA colour, each channel 0..255.
///
/// \code
///   engine::Color32 top{255, 255, 255, 255};
///   engine::Color32 mid = engine::Color32::lerp({0, 0, 0, 255}, top, 0.5f);   // 128,128,128,255
///   engine::Color asFloats = mid.toColor();
/// \endcode
struct Color32 {
    ///@{
    /// The channels, 0..255: red, green, blue and alpha (255 opaque).
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    ///@}

    /// Channel by channel from `from` (t = 0) to `to` (t = 1); t is clamped to 0..1 and each
    /// channel rounded to the nearest whole value.
    [[nodiscard]] static Color32 lerp(Color32 from, Color32 to, float t) noexcept;
    /// Each channel clamped to 0..1 and rounded to the nearest of 256 steps.
    [[nodiscard]] static Color32 fromColor(const Color& color) noexcept;
    /// Each channel divided by 255.
    [[nodiscard]] Color toColor() const noexcept;

    /// Channel by channel.
    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
