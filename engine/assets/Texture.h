// Decoded images: pixels in memory, 8-bit RGBA, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/log/Result.h"

namespace engine {

/// An image decoded from a PNG or JPEG file (stb_image), four bytes per pixel (RGBA), the first
/// row the image's top. What an image asset loads as its main object; its Sprite is the asset's
/// second object.
///
/// \code
///   engine::Ref<engine::Texture> art = bundle->loadAsset<engine::Texture>("ui/Background");
///   if (art) upload(art->pixels().data(), art->width(), art->height());
/// \endcode
class Texture : public Asset {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
        : Asset(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const noexcept { return pixels_; }

    /// Decodes PNG or JPEG bytes; fails when they are empty, too large or do not decode.
    [[nodiscard]] static Result<std::unique_ptr<Texture>> decode(std::string name,
                                                                 std::string_view bytes);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
