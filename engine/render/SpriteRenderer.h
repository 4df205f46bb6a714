// Draws a 2D sprite, tinted, in the world.
#pragma once

#include <string>

#include "engine/render/AnimationTargets.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer of one sprite in the world, tinted by `color`. `sprite` is a name the host's
/// renderer looks up in the open bundles each frame (findLoadedSprite(): an image asset, or
/// "<image>/<sprite>" of a sprite sheet); while no open bundle has it, nothing is drawn and
/// nothing is logged. The sprite's rect is drawn around its pivot in the object's local x-y
/// plane, 1 / pixelsPerUnit world units per texel; flipX and flipY mirror it about the pivot.
///
/// Drawing order among a camera's world renderers and canvases: render queue (the material's),
/// then sorting layer (`sortingLayerName`, engine/render/SortingLayer.h), then `sortingOrder`,
/// then farther first; the camera draws it when its object's layer is in the culling mask. Its
/// first material (none: "Sprites/Default") and property block colour it as well:
/// texel × color × "_Color".
///
/// Animation clips drive its sprite ("sprite" curves) and its colour, which is the tint here.
///
/// \code
///   auto& s = *coin->addComponent<engine::SpriteRenderer>();
///   s.sprite = "world/Coins/coin_0";
///   s.color = engine::Color::yellow;
///   s.sortingLayerName = "Pickups";
///   s.flipX = true;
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
