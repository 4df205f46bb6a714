// A value over time, given by keyframes: what animation clips are made of.
#pragma once

#include <limits>
#include <vector>

namespace engine {

/// One key of a curve. Tangents are slopes (value per second) on each side of the key; an
/// infinite out tangent (or the next key's infinite in tangent) holds the value until the next
/// key, a step.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static constexpr float kStep = std::numeric_limits<float>::infinity();
};

/// Keys in time order, evaluated as cubic Hermite segments between neighbouring keys and held
/// flat before the first and after the last key. An empty curve is 0 everywhere.
///
/// \code
///   auto fade = engine::AnimationCurve::linear(0.0f, 1.0f, 0.5f, 0.0f);  // 1 → 0 over half a
///   second float alpha = fade.evaluate(0.25f);                                   // 0.5
/// \endcode
class AnimationCurve {
public:
    enum class Interpolation { Linear, Smooth, Constant };

    AnimationCurve() = default;
    /// Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Keys through the points with tangents that make the curve a polyline (Linear), a smooth
    /// curve with flat ends (Smooth: each slope is that of its neighbours' chord), or a staircase
    /// (Constant). Points are sorted by time.
    [[nodiscard]] static AnimationCurve through(
        std::vector<std::pair<float, float>> points,
        Interpolation interpolation = Interpolation::Linear);
    [[nodiscard]] static AnimationCurve linear(float timeStart, float valueStart, float timeEnd,
                                               float valueEnd);
    [[nodiscard]] static AnimationCurve constant(float value);

    [[nodiscard]] float evaluate(float time) const noexcept;

    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    /// Inserts keeping time order; a key at the time of an existing one replaces it.
    void addKey(const Keyframe& key);
    /// The time of the last key, 0 when empty.
    [[nodiscard]] float endTime() const noexcept {
        return keys_.empty() ? 0.0f : keys_.back().time;
    }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
