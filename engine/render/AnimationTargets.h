// What an animation clip can drive on a component besides the transform: a colour, a sprite.
#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

/// A component whose colour animation clips may drive ("color.r" ... "color.a" curves). The
/// Animator writes the whole colour each frame it animates it, keeping the channels that no curve
/// drives as animatedColor() gives them.
class ColorAnimatable {
public:
    virtual ~ColorAnimatable() = default;
    /// The colour as the component shows it now, and its replacement with every channel that the
    /// clip's curves give.
    /// @{
    [[nodiscard]] virtual Color animatedColor() const = 0;
    virtual void setAnimatedColor(const Color& color) = 0;
    /// @}
};

/// A component whose picture animation clips may switch by sprite name ("sprite" curves).
class SpriteAnimatable {
public:
    virtual ~SpriteAnimatable() = default;
    /// Switches to the sprite of that name, looked up as the component looks up its own sprite
    /// (a name no open bundle has draws nothing; nothing is logged).
    virtual void setAnimatedSprite(const std::string& spriteName) = 0;
};

}  // namespace engine
