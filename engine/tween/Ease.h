// Easing curves: how a tween's progress turns into the share of the way covered.
#pragma once

#include <string_view>

namespace engine {

/// The easing curves tweens offer. In: slow start; Out: slow end; InOut: both. Back overshoots
/// and comes back, Elastic springs around the end, Bounce bounces into it. The numbers may be
/// stored in data files.
enum class Ease : int {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The easing a tween gets unless it is given another: quadratic ease-out, fast at first and
/// settling softly at the end. A loading bar filled by a tween uses it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased share at progress `t`: `t` is clamped to 0..1, evaluate(e, 0) is 0 and
/// evaluate(e, 1) is 1 for every curve; Back and Elastic leave 0..1 in between.
///
/// \code
///   float half = engine::evaluate(engine::Ease::OutQuad, 0.5f);   // 0.75
/// \endcode
[[nodiscard]] float evaluate(Ease ease, float t) noexcept;

/// "Linear", "OutQuad", ...; "Unknown" for a number outside the enumeration.
[[nodiscard]] std::string_view toString(Ease ease) noexcept;

}  // namespace engine
