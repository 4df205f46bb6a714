/*
 * Converts between float and 8-bit colour channels and blends 8-bit colours. Floats are rounded
 * rather than truncated on the way to bytes, so a byte turned into a float by toColor comes back
 * unchanged through fromColor.
 */
#include "engine/math/Color32.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamping comes first so that the rounded value fits a byte: 1.5 gives 255, and 0.5 gives 127.5,
// rounded to 128.
std::uint8_t toByte(float unit) noexcept {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// Needs t within 0..1, which lerp ensures. From 200 to 100 at 0.25 gives 175.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) noexcept {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

}  // namespace

Color32 Color32::lerp(Color32 from, Color32 to, float t) noexcept {
    // NaN counts as 0 so that a degenerate ratio never yields garbage channels.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t)};
}

Color32 Color32::fromColor(const Color& color) noexcept {
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

Color Color32::toColor() const noexcept {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

}  // namespace engine
