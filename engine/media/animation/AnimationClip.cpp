/*
 * Holds a clip's curve bindings and answers timing questions about them. Adding curves raises a
 * running keys' length, which length() uses when no positive length has been set, and localTime()
 * maps played seconds into that length.
 */
#include "engine/media/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// The index of a name is the numeric value of its AnimatedProperty, and both lookups below cast
// between the two, so the order here must match the enum exactly.
constexpr std::array<std::string_view, 17> kPropertyNames = {
    "localPosition.x",
    "localPosition.y",
    "localPosition.z",
    "localEulerAngles.x",
    "localEulerAngles.y",
    "localEulerAngles.z",
    "localScale.x",
    "localScale.y",
    "localScale.z",
    "color.r",
    "color.g",
    "color.b",
    "color.a",
    "localRotation.x",
    "localRotation.y",
    "localRotation.z",
    "localRotation.w",
};

}  // namespace

std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kPropertyNames.size(); ++i)
        if (kPropertyNames[i] == name) return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

std::string_view toString(AnimatedProperty property) noexcept {
    return kPropertyNames[static_cast<std::size_t>(property)];
}

// Scans for the last key at or before `time`, which relies on time order. With keys at 0 and 0.5,
// a time of 0.7 gives the second; among keys of equal time the last one wins. The pointer refers
// into `keys`, so changing them can invalidate it.
const std::string* SpriteCurveBinding::evaluate(float time) const noexcept {
    if (keys.empty()) return nullptr;
    const SpriteKeyframe* current = &keys.front();
    for (const auto& key : keys) {
        if (key.time > time) break;
        current = &key;
    }
    return &current->sprite;
}

float AnimationClip::length() const noexcept {
    return length_ > 0.0f ? length_ : keysLength_;
}

void AnimationClip::addCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    keysLength_ = std::max(keysLength_, curve.endTime());
    curves_.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::addSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys) {
    // A stable sort keeps keys of equal time in the order given, which decides the one evaluate()
    // picks.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    if (!keys.empty()) keysLength_ = std::max(keysLength_, keys.back().time);
    sprites_.push_back({std::move(path), std::move(keys)});
}

float AnimationClip::localTime(double seconds) const noexcept {
    const double len = length();
    // Without a length there is nothing to wrap over, and fmod by zero would give NaN.
    if (len <= 0.0) return 0.0f;
    if (looping_) {
        double t = std::fmod(seconds, len);
        // fmod keeps the sign of `seconds`: with length 2, -0.5 stays -0.5 and becomes 1.5 here,
        // while 5 gives 1.
        if (t < 0.0) t += len;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(seconds, 0.0, len));
}

}  // namespace engine
