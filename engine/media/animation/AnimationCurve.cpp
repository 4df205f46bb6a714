/*
 * Builds keyframe curves and evaluates them. Every way of making or extending a curve keeps the
 * keys in time order, because evaluate() finds its segment by binary search. through() turns plain
 * points into keys by choosing tangents, so the interpolation style is settled at build time and
 * evaluate() needs just one formula plus a case for steps.
 */
#include "engine/media/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given. Between other keys such a pair
    // makes a jump: the curve approaches the first value and takes the last one from that time on.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::through(std::vector<std::pair<float, float>> points,
                                       Interpolation interpolation) {
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = points[b].first - points[a].first;
        // Points at the same time have no finite slope, so they get a flat one instead of a
        // division by zero.
        return dt > 0.0f ? (points[b].second - points[a].second) / dt : 0.0f;
    };
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe k{points[i].first, points[i].second};
        // For (0,0), (1,1), (2,4) the middle key gets slopes 1 in and 3 out when linear, and 2 on
        // both sides when smooth, from the chord between its neighbours. End keys keep 0 on the
        // side without a neighbour.
        switch (interpolation) {
            case Interpolation::Linear:
                k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
                k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
                break;
            case Interpolation::Smooth:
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

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({Keyframe{0.0f, value}});
}

void AnimationCurve::addKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        keys_.insert(at, key);
    }
}

float AnimationCurve::evaluate(float time) const noexcept {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment [a, b] with a.time <= time < b.time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Steps must leave before the formula, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second, so dt scales them to the segment's 0 to 1 range. From value 1 to 0
    // over 0.5 seconds with slopes of -2, time 0.25 gives s = 0.5 and 0.5 - 0.125 + 0 + 0.125 =
    // 0.5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
