// Keyframed motion of an object and its children: transform, colour and sprite curves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AnimationCurve.h"

namespace engine {

/// The values a float curve of a clip can drive. Rotation is driven as Euler angles in degrees
/// (applied z, then x, then y, like Transform's), or as the four components of the local
/// rotation quaternion (what model clips carry: the components are blended and then normalised,
/// and a component a clip does not drive keeps the object's; where one object has both, the
/// quaternion wins). Colour is driven on the first component of the object that is
/// ColorAnimatable (renderers, sprite renderers).
enum class AnimatedProperty : int {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    RotationQuatX,
    RotationQuatY,
    RotationQuatZ,
    RotationQuatW,
};

/// "localPosition.x", "localEulerAngles.y", "localScale.z", "color.r" ... "color.a",
/// "localRotation.x" ... "localRotation.w".
[[nodiscard]] std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name) noexcept;
[[nodiscard]] std::string_view toString(AnimatedProperty property) noexcept;

/// A float curve bound to an object below the animated one ("" is the animated object itself,
/// "Arm/Hand" a descendant, as Transform::find takes it).
struct FloatCurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

struct SpriteKeyframe {
    float time = 0.0f;
    std::string sprite;
};

/// Sprite names over time: each key holds until the next.
struct SpriteCurveBinding {
    std::string path;
    std::vector<SpriteKeyframe> keys;
    /// The sprite at `time` (the first key's before it), or nullptr for no keys.
    [[nodiscard]] const std::string* evaluate(float time) const noexcept;
};

/// A named piece of animation: curves and the length they play over. An Animator plays clips
/// through the states of its controller; the clip itself holds no playback state and may be shared.
///
/// The length is the time of the last key of any curve unless set. A looping clip repeats over its
/// length; one that does not loop holds its last values after the end.
///
/// \code
///   auto bob = std::make_shared<engine::AnimationClip>("Bob");
///   bob->addCurve("", engine::AnimatedProperty::PositionY,
///                 engine::AnimationCurve::through({{0, 0}, {0.5f, 1}, {1, 0}}));
///   bob->setLooping(true);
/// \endcode
class AnimationClip {
public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] float length() const noexcept;
    /// A length of 0 or less goes back to the keys' length.
    void setLength(float seconds) noexcept { length_ = seconds; }
    [[nodiscard]] bool isLooping() const noexcept { return looping_; }
    void setLooping(bool looping) noexcept { looping_ = looping; }
    [[nodiscard]] float frameRate() const noexcept { return frameRate_; }
    void setFrameRate(float fps) noexcept { frameRate_ = fps > 0.0f ? fps : 60.0f; }

    void addCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void addSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys);
    [[nodiscard]] const std::vector<FloatCurveBinding>& curves() const noexcept { return curves_; }
    [[nodiscard]] const std::vector<SpriteCurveBinding>& spriteCurves() const noexcept {
        return sprites_;
    }

    /// Where in the clip a state that has played `seconds` is: wrapped when looping, else held at
    /// the ends.
    [[nodiscard]] float localTime(double seconds) const noexcept;

private:
    std::string name_;
    float length_ = 0.0f;
    float keysLength_ = 0.0f;
    float frameRate_ = 60.0f;
    bool looping_ = false;
    std::vector<FloatCurveBinding> curves_;
    std::vector<SpriteCurveBinding> sprites_;
};

}  // namespace engine
