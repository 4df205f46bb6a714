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
    /// "" the animated object, "Arm/Hand" a descendant; a path that finds no object drives nothing.
    std::string path;
    /// What the curve drives.
    AnimatedProperty property = AnimatedProperty::PositionX;
    /// The value over the clip's time.
    AnimationCurve curve;
};

/// A sprite shown from `time` until the next key.
struct SpriteKeyframe {
    /// Seconds into the clip.
    float time = 0.0f;
    /// The sprite's name, as SpriteRenderer::sprite takes it.
    std::string sprite;
};

/// Sprite names over time: each key holds until the next.
struct SpriteCurveBinding {
    /// As FloatCurveBinding::path.
    std::string path;
    /// In time order.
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
    /// An empty clip (length 0, not looping, 60 frames a second).
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    /// The clip's name, as controllers and overrides refer to it.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// The length set with setLength(), else the time of the last key of any curve.
    [[nodiscard]] float length() const noexcept;
    /// A length of 0 or less goes back to the keys' length.
    void setLength(float seconds) noexcept { length_ = seconds; }
    /// Whether the clip repeats over its length.
    [[nodiscard]] bool isLooping() const noexcept { return looping_; }
    /// Whether the clip repeats over its length (a clip that does not loop holds its last values).
    void setLooping(bool looping) noexcept { looping_ = looping; }
    /// The sample rate the clip was authored at (60 unless set); playback evaluates curves at any
    /// time.
    [[nodiscard]] float frameRate() const noexcept { return frameRate_; }
    /// A rate of 0 or less is stored as 60.
    void setFrameRate(float fps) noexcept { frameRate_ = fps > 0.0f ? fps : 60.0f; }

    /// Adds a float curve; the keys' length grows to its last key.
    void addCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    /// Adds a sprite curve, its keys sorted by time; the keys' length grows to its last key.
    void addSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys);
    /// The float curves in the order added.
    [[nodiscard]] const std::vector<FloatCurveBinding>& curves() const noexcept { return curves_; }
    /// The sprite curves in the order added.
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
