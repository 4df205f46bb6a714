// Animation curves: a value keyed over time, evaluated between the keys as cubic Hermite segments.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an animation curve. Tangents are slopes (value units per time unit) on each side
/// of the key. The weights are kept for data files that carry them; evaluation treats every
/// segment as unweighted.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = 0.0f;
    float outWeight = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// A value over time: between two keys a cubic Hermite segment from the left key's out tangent
/// to the right key's in tangent; before the first key and after the last the curve holds their
/// values. An empty curve is 0 everywhere. Keys are kept in time order however they are given
/// (keys of equal time keep the order they came in).
///
/// \code
///   engine::AnimationCurve fade = engine::AnimationCurve::easeInOut(0.0f, 1.0f, 0.5f, 0.0f);
///   float alpha = fade.evaluate(elapsed);   // 1 at 0 s, 0 from 0.5 s on, slow at both ends
///
///   engine::AnimationCurve bounce{{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 0.4f}, {1.0f, 1.0f}};
///   bounce.addKey({0.8f, 0.9f});
/// \endcode
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// From (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents at both keys.
    [[nodiscard]] static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd,
                                                  float valueEnd);

    [[nodiscard]] float evaluate(float time) const noexcept;

    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    /// Inserts the key at its place in time order (after keys of the same time).
    void addKey(const Keyframe& key);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
