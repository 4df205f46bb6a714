/*
 * Turns a curve number and a progress into an eased share by calling a function pointer from a
 * table. The curve table and the name table are both indexed by the number of the Ease value, so
 * adding or moving a curve means changing the enumeration and both tables together. evaluate()
 * settles the ends and out-of-range input before it reaches the table.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

// The curves' formulas are tweeny's (Debian's libtweeny-dev, header only); the scheduling around
// them is ours. Only this file includes it, so its templates cost one translation unit.
#include <tweeny/easing.h>

namespace engine {
namespace {

using Curve = float (*)(float);

// The argument only lets the compiler deduce E; its value is not used. The lambda captures
// nothing, so it converts to a plain function pointer, and easing from 0 to 1 makes the result the
// share itself.
template <class E>
constexpr Curve curve(const E&) {
    return [](float t) { return E::run(t, 0.0f, 1.0f); };
}

using Tw = tweeny::easing;
const std::array<Curve, 31> kCurves = {
    curve(Tw::linear),           curve(Tw::quadraticIn),   curve(Tw::quadraticOut),
    curve(Tw::quadraticInOut),   curve(Tw::cubicIn),       curve(Tw::cubicOut),
    curve(Tw::cubicInOut),       curve(Tw::quarticIn),     curve(Tw::quarticOut),
    curve(Tw::quarticInOut),     curve(Tw::quinticIn),     curve(Tw::quinticOut),
    curve(Tw::quinticInOut),     curve(Tw::sinusoidalIn),  curve(Tw::sinusoidalOut),
    curve(Tw::sinusoidalInOut),  curve(Tw::exponentialIn), curve(Tw::exponentialOut),
    curve(Tw::exponentialInOut), curve(Tw::circularIn),    curve(Tw::circularOut),
    curve(Tw::circularInOut),    curve(Tw::backIn),        curve(Tw::backOut),
    curve(Tw::backInOut),        curve(Tw::elasticIn),     curve(Tw::elasticOut),
    curve(Tw::elasticInOut),     curve(Tw::bounceIn),      curve(Tw::bounceOut),
    curve(Tw::bounceInOut),
};

constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float evaluate(Ease ease, float t) noexcept {
    const auto index = static_cast<std::size_t>(ease);
    // NaN needs its own test because it fails both range comparisons.
    if (std::isnan(t) || t <= 0.0f) return 0.0f;
    // The ends are exact whatever a curve's formula rounds to there.
    if (t >= 1.0f) return 1.0f;
    // An unknown number falls back to linear progress; a negative one becomes a huge index in the
    // cast and ends up here too.
    if (index >= kCurves.size()) return t;
    return kCurves[index](t);
}

std::string_view toString(Ease ease) noexcept {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

}  // namespace engine
