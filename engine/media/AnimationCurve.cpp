/*
 * Keeps a value's keyframes sorted by time and works out the value at a given moment from them.
 * The factories turn points or end values into keys with tangents, and the constructors and
 * addKey() put keys in time order. evaluate() relies on that order for its binary search, then
 * hands the two keys around the time to hermite().
 */
#include "engine/media/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) noexcept {
    return a.time < b.time;
}

float hermite(const Keyframe& a, const Keyframe& b, float time) noexcept {
    // Comes before the arithmetic because an infinite tangent times a zero factor, as at t = 0,
    // would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // With flat tangents only the two value terms count: from 1 at time 0 to 0 at time 0.5, time
    // 0.125 gives t = 0.25 and the result 0.84375.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

AnimationCurve AnimationCurve::through(std::vector<std::pair<float, float>> points,
                                       Interpolation interpolation) {
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = points[b].first - points[a].first;
        // Two points at the same time would divide by zero, so they get slope 0.
        return dt > 0.0f ? (points[b].second - points[a].second) / dt : 0.0f;
    };
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe k{points[i].first, points[i].second};
        switch (interpolation) {
            case Interpolation::Linear:
                k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
                k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
                break;
            case Interpolation::Smooth:
                // The first and last keys keep the default slope 0. For (0, 0), (0.3, 1), (0.6,
                // 0.4) the middle slope is 0.4 / 0.6, about 0.67.
                if (i > 0 && i + 1 < n) k.inTangent = k.outTangent = slope(i - 1, i + 1);
                break;
            case Interpolation::Constant: k.inTangent = k.outTangent = Keyframe::kStep; break;
        }
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    return through({{timeStart, valueStart}, {timeEnd, valueEnd}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve{Keyframe{timeStart, valueStart}, Keyframe{timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve{Keyframe{0.0f, value}};
}

void AnimationCurve::addKey(const Keyframe& key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, earlier), key);
}

float AnimationCurve::evaluate(float time) const noexcept {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment [a, b] with a.time <= time < b.time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    // The two end checks above keep `next` off both begin and end. At a jump inside the curve
    // upper_bound passes every key of that time, so the last of them gives the value.
    return hermite(*(next - 1), *next, time);
}

}  // namespace engine
