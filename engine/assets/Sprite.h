// Sprites: a rectangle of a texture with a pivot, what UI images and sprite renderers show.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"
#include "engine/object/Ref.h"

namespace engine {

/// A sprite of an image asset: the whole texture (rect 0, 0, width, height) with its pivot in the
/// centre (0.5, 0.5, as fractions of the rect). Ask a bundle for "the sprite called X" with
/// loadAsset<Sprite>("X"): the image asset answers with this second object of its own. The
/// sprite reads as absent once its texture is unloaded. Slicing one image into several sprites is
/// not supported.
///
/// \code
///   engine::Ref<engine::Sprite> icon = bundle->loadAsset<engine::Sprite>("ui/Icon");
///   glm::vec2 size = icon->rect().size();
/// \endcode
class Sprite : public Asset {
public:
    Sprite(std::string name, Ref<Texture> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f})
        : Asset(std::move(name)), texture_(texture), rect_(rect), pivot_(pivot) {}

    [[nodiscard]] const Ref<Texture>& texture() const noexcept { return texture_; }
    /// The texture's size in pixels (0, 0 once it is gone).
    [[nodiscard]] glm::vec2 textureSize() const noexcept {
        return texture_ ? glm::vec2(texture_->width(), texture_->height()) : glm::vec2(0.0f);
    }
    [[nodiscard]] const Rect& rect() const noexcept { return rect_; }
    [[nodiscard]] const glm::vec2& pivot() const noexcept { return pivot_; }

private:
    Ref<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
};

}  // namespace engine
