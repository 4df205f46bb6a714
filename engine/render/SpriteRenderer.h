// Draws a 2D sprite, tinted, in the world.
#pragma once

#include <string>

#include "engine/render/AnimationTargets.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer of one sprite (by name: sprites are assets the host looks up) with a tint.
/// Animation clips drive its sprite ("sprite" curves) and its colour, which is the tint here.
///
/// \code
///   auto& s = *coin->addComponent<engine::SpriteRenderer>();
///   s.sprite = "coin_0";
///   s.color = engine::Color::yellow;
/// \endcode
class SpriteRenderer final : public Renderer, public SpriteAnimatable {
public:
    std::string sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    [[nodiscard]] Color animatedColor() const override { return color; }
    void setAnimatedColor(const Color& c) override { color = c; }
    void setAnimatedSprite(const std::string& spriteName) override { sprite = spriteName; }
};

}  // namespace engine
