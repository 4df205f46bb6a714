// PNG files of pictures: screenshots of what the window or the off-screen surface shows.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class RgbaImage;

/// Writes `image` as an 8-bit RGBA PNG file (stb_image_write), replacing the file; the folder
/// must exist. An empty image is refused. False, with the reason in `error`, when the file
/// cannot be written; nothing is logged here: the caller decides.
///
/// \code
///   std::string error;
///   if (!engine::writePng(surface.readPixels(), "shot.png", error))
///       engine::Log::error("cannot save the screenshot: {0}", error);
/// \endcode
[[nodiscard]] bool writePng(const RgbaImage& image, const std::filesystem::path& path,
                            std::string& error);

}  // namespace engine
