/*
 * Turns encoded image bytes into a Texture through stb_image, returning a Failure for input it
 * cannot use.
 */
#include "engine/assets/Texture.h"

#include <cstring>
#include <limits>
#include <memory>

#include <stb_image.h>

namespace engine {

Result<std::unique_ptr<Texture>> Texture::decode(std::string name, std::string_view bytes) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Failure{bytes.empty() ? "the image file is empty" : "the image file is too large"};
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output; `channels` receives the file's own count and must not be
    // used for the size.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!data) {
        const char* reason = stbi_failure_reason();
        return Failure{std::string("the image does not decode (") +
                       (reason != nullptr ? reason : "?") + ")"};
    }
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, beyond a 32-bit int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> pixels(size);
    std::memcpy(pixels.data(), data.get(), size);
    return std::make_unique<Texture>(std::move(name), width, height, std::move(pixels));
}

}  // namespace engine
