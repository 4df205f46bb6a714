// Sprites: a rectangle of a texture with a pivot, borders and a size in world units, what UI
// images and sprite renderers show.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"
#include "engine/object/Ref.h"

namespace engine {

/// What a sprite is besides its texture and rect.
struct SpriteSettings {
    /// Where the sprite is anchored, as fractions of its rect from its lower-left corner.
    glm::vec2 pivot{0.5f, 0.5f};
    /// Pixels that stay at their size when a sliced image stretches the sprite: left, bottom,
    /// right, top, in texels.
    glm::vec4 border{0.0f};
    /// Texels per world unit, for sprite renderers (and UI images: at 100, one texel is one
    /// canvas unit).
    float pixelsPerUnit = 100.0f;
};

/// A rectangle of an image asset (its rect, in texels from the image's lower-left corner) with
/// its SpriteSettings. An image asset makes one sprite over its whole texture with its pivot in
/// the centre, or the sprites its sprite sheet file lists (engine/assets/SpriteSheet.h): ask a
/// bundle for "the sprite called X" with loadAsset<Sprite>("X") for the first, and
/// loadAssetWithSubAssets("X") for all. A sheet's sprites are named "<asset>/<sprite>"
/// ("ui/Coins/coin_0"); findLoadedSprite() looks any of them up in the open bundles. The sprite
/// reads as absent once its texture is unloaded.
///
/// \code
///   engine::Ref<engine::Sprite> icon = bundle->loadAsset<engine::Sprite>("ui/Icon");
///   glm::vec2 size = icon->rect().size();
///   glm::vec2 world = size / icon->pixelsPerUnit();   // on a sprite renderer
/// \endcode
class Sprite : public Asset {
public:
    Sprite(std::string name, Ref<Texture> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f})
        : Sprite(std::move(name), texture, rect, SpriteSettings{.pivot = pivot}) {}
    Sprite(std::string name, Ref<Texture> texture, Rect rect, const SpriteSettings& settings)
        : Asset(std::move(name)), texture_(texture), rect_(rect), settings_(settings) {}

    [[nodiscard]] const Ref<Texture>& texture() const noexcept { return texture_; }
    /// The texture's size in pixels (0, 0 once it is gone).
    [[nodiscard]] glm::vec2 textureSize() const noexcept {
        return texture_ ? glm::vec2(texture_->width(), texture_->height()) : glm::vec2(0.0f);
    }
    [[nodiscard]] const Rect& rect() const noexcept { return rect_; }
    [[nodiscard]] const glm::vec2& pivot() const noexcept { return settings_.pivot; }
    [[nodiscard]] const glm::vec4& border() const noexcept { return settings_.border; }
    [[nodiscard]] bool hasBorder() const noexcept { return settings_.border != glm::vec4(0.0f); }
    [[nodiscard]] float pixelsPerUnit() const noexcept { return settings_.pixelsPerUnit; }
    [[nodiscard]] const SpriteSettings& settings() const noexcept { return settings_; }

private:
    Ref<Texture> texture_;
    Rect rect_;
    SpriteSettings settings_;
};

/// The sprite called `name` in the bundles open now (AssetBundle::openBundles(), in the order
/// they were opened): an image asset of that name (its first sprite), or the sprite
/// "<asset>/<sprite>" of a sheet. Loads the image asset when it was not loaded yet. Absent when
/// no open bundle has it; nothing is logged (sprite renderers ask every frame).
[[nodiscard]] Ref<Sprite> findLoadedSprite(std::string_view name);

}  // namespace engine
