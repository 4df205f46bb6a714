// What stands behind a Font: the file's bytes, the FreeType face that rasterises glyphs and the
// HarfBuzz font that shapes text, both reading the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/detail/FreeType.h"

namespace engine {

struct Font::Impl {
    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Sets the face's size for rasterising; FreeType keeps one active size per face.
    void usePixelSize(int pixelSize) noexcept;
    /// Font units to pixels at a size.
    [[nodiscard]] float scale(int pixelSize) const noexcept {
        return static_cast<float>(pixelSize) / static_cast<float>(unitsPerEm);
    }

    // Loaded before the font was made (detail/FreeType.h).
    const detail::TextLibraries* text = nullptr;
    // Declared first so that it is released last: both the face and the HarfBuzz font read it.
    std::vector<std::uint8_t> data;
    FT_Face face = nullptr;
    // Shapes in font units (HarfBuzz's default scale), so one font serves every size.
    hb_font_t* shaper = nullptr;
    int unitsPerEm = 1000;
    int currentPixelSize = 0;
    std::uint32_t id = 0;
    int faceIndex = 0;
    int faceCount = 1;
    std::string name;
    std::string family;
    std::string style;
};

}  // namespace engine
