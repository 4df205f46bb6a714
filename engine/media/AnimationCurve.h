// Animation curves: a value keyed over time, evaluated between the keys as cubic Hermite segments
// or held as steps. What animation clips are made of, and the eases of the framework's defines.
#pragma once

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

/// One key of an animation curve. Tangents are slopes (value units per time unit) on each side
/// of the key; an infinite out tangent (or the next key's infinite in tangent) holds the value
/// until the next key, a step. The weights are kept for data files that carry them; evaluation
/// treats every segment as unweighted.
struct Keyframe {
    /// Where the key is, in seconds.
    float time = 0.0f;
    /// The curve's value at `time`.
    float value = 0.0f;
    /// The slope arriving at the key (kStep: a step).
    float inTangent = 0.0f;
    /// The slope leaving the key (kStep: hold until the next key).
    float outTangent = 0.0f;
    /// Kept from data files; not used by evaluate().
    float inWeight = 0.0f;
    /// Kept from data files; not used by evaluate().
    float outWeight = 0.0f;

    /// The tangent of a step.
    static constexpr float kStep = std::numeric_limits<float>::infinity();

    /// Equal in every member.
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A value over time: between two keys a cubic Hermite segment from the left key's out tangent
/// to the right key's in tangent (or a step, see Keyframe); before the first key and after the
/// last the curve holds their values. An empty curve is 0 everywhere. Keys are kept in time order
/// however they are given (keys of equal time keep the order they came in, which makes a jump).
///
/// \code
///   engine::AnimationCurve fade = engine::AnimationCurve::easeInOut(0.0f, 1.0f, 0.5f, 0.0f);
///   float alpha = fade.evaluate(elapsed);   // 1 at 0 s, 0 from 0.5 s on, slow at both ends
///
///   auto bounce = engine::AnimationCurve::through({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.4f}},
///                                                 engine::AnimationCurve::Interpolation::Smooth);
///   bounce.addKey({0.8f, 0.9f});
/// \endcode
class AnimationCurve {
public:
    /// How through() shapes the curve between its points.
    enum class Interpolation { Linear, Smooth, Constant };

    AnimationCurve() = default;
    /// A curve of `keys`, put in time order.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    /// A curve of `keys`, put in time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Keys through the points with tangents that make the curve a polyline (Linear), a smooth
    /// curve with flat ends (Smooth: each slope is that of its neighbours' chord), or a staircase
    /// (Constant). Points are sorted by time.
    [[nodiscard]] static AnimationCurve through(
        std::vector<std::pair<float, float>> points,
        Interpolation interpolation = Interpolation::Linear);
    /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    [[nodiscard]] static AnimationCurve linear(float timeStart, float valueStart, float timeEnd,
                                               float valueEnd);
    /// From (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents at both keys.
    [[nodiscard]] static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd,
                                                  float valueEnd);
    /// One key at time 0: `value` everywhere.
    [[nodiscard]] static AnimationCurve constant(float value);

    /// The value at `time` (see the class documentation); 0 for an empty curve.
    [[nodiscard]] float evaluate(float time) const noexcept;

    /// The keys in time order.
    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    /// Inserts the key at its place in time order (after keys of the same time).
    void addKey(const Keyframe& key);
    /// The time of the last key, 0 when empty.
    [[nodiscard]] float endTime() const noexcept {
        return keys_.empty() ? 0.0f : keys_.back().time;
    }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
