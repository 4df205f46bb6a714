// A font face loaded from a TrueType or OpenType file, or one face of a collection (.ttc): the
// glyphs that text is shaped with (HarfBuzz) and rasterised from (FreeType).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Vertical metrics of a font at one pixel size, in pixels: ascent above the baseline, descent
/// below it (positive), and the gap the font asks for between one line's descent and the next
/// line's ascent.
struct FontMetrics {
    /// Above the baseline.
    float ascent = 0.0f;
    /// Below the baseline, positive.
    float descent = 0.0f;
    /// Between one line's descent and the next line's ascent.
    float lineGap = 0.0f;

    /// Baseline to baseline at line spacing 1.
    [[nodiscard]] float lineHeight() const noexcept { return ascent + descent + lineGap; }
};

/// One glyph rasterised to 8-bit coverage (0 = outside the outline, 255 = fully inside), rows top
/// to bottom. `left` is the offset from the pen position to the bitmap's left column, `top` the
/// height of its top row above the baseline. A glyph without ink (a space) is 0 by 0.
struct GlyphBitmap {
    /// Columns of the bitmap.
    int width = 0;
    /// Rows of the bitmap.
    int height = 0;
    /// From the pen position to the left column.
    int left = 0;
    /// Height of the top row above the baseline.
    int top = 0;
    /// width × height bytes, rows top to bottom.
    std::vector<std::uint8_t> coverage;
};

/// A font face. Fonts are shared (`std::shared_ptr<Font>`): font sets and the layouts made with
/// them keep the faces they use alive.
///
/// Failure: load() and loadFromMemory() log an error and return null for a missing or unreadable
/// file ("Font: cannot read <path>"), data that is no font ("Font: <path> is not a font file"),
/// a face index the file does not have ("Font: <path> has no face <n>") and a bitmap-only font
/// ("Font: <path> has no outlines"). A glyph that cannot be rasterised comes back empty, with a
/// warning.
///
/// Threads: a font is used on one thread at a time (the main thread, like the rest of the UI);
/// FreeType faces are not safe to share between threads.
///
/// \code
///   auto font = engine::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
///   if (font && font->hasGlyph(U'A')) {
///       engine::FontMetrics m = font->metrics(24);          // ascent, descent, line gap
///       engine::GlyphBitmap a = font->rasterize(font->glyphIndex(U'A'), 24);
///   }
/// \endcode
class Font {
public:
    /// Reads the whole file (the face keeps it in memory) and opens face `faceIndex` of it. Null
    /// (logged as an error) for a file that cannot be read, is not a font, has no such face or no
    /// outlines, or when FreeType cannot be loaded.
    [[nodiscard]] static std::shared_ptr<Font> load(const std::filesystem::path& path,
                                                    int faceIndex = 0);
    /// Opens a font held in memory, such as an asset read from a bundle; `name` stands for the
    /// font in log messages. Null (logged) as load() is.
    [[nodiscard]] static std::shared_ptr<Font> loadFromMemory(std::vector<std::uint8_t> data,
                                                              std::string name, int faceIndex = 0);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Unique for the life of the process: glyph caches key on it.
    [[nodiscard]] std::uint32_t id() const noexcept;
    /// The path it was loaded from, or the name given to loadFromMemory.
    [[nodiscard]] const std::string& name() const noexcept;
    /// The family the face belongs to ("DejaVu Sans").
    [[nodiscard]] const std::string& familyName() const noexcept;
    /// The face's style as the file names it ("Bold Oblique").
    [[nodiscard]] const std::string& styleName() const noexcept;
    /// Whether the face is a bold one (its own flags, not a synthetic bold).
    [[nodiscard]] bool isBold() const noexcept;
    /// Whether the face is an italic or oblique one.
    [[nodiscard]] bool isItalic() const noexcept;
    /// Which face of the file it is (0 for a single font).
    [[nodiscard]] int faceIndex() const noexcept;
    /// Faces in the file: 1 for a .ttf/.otf, more for a collection.
    [[nodiscard]] int faceCount() const noexcept;

    /// The glyph for a character, 0 (the ".notdef" box) when the font has none.
    [[nodiscard]] std::uint32_t glyphIndex(char32_t c) const noexcept;
    /// Whether the font draws `c` with a glyph of its own.
    [[nodiscard]] bool hasGlyph(char32_t c) const noexcept { return glyphIndex(c) != 0; }

    /// The vertical metrics at `pixelSize` pixels per em.
    [[nodiscard]] FontMetrics metrics(int pixelSize) const noexcept;
    /// The glyph's horizontal advance at a size, unhinted, as the shaper uses it.
    [[nodiscard]] float advance(std::uint32_t glyphIndex, int pixelSize) const noexcept;

    /// Rasterises a glyph at `pixelSize` pixels per em, with light (vertical-only) hinting, so
    /// that widths stay those of the layout. `syntheticBold` thickens the outline by
    /// syntheticBoldWidth(pixelSize) and `syntheticItalic` slants it by about 12 degrees: what a
    /// family without a bold or italic face shows. A glyph FreeType cannot rasterise is logged as
    /// a warning and gives an empty bitmap.
    [[nodiscard]] GlyphBitmap rasterize(std::uint32_t glyphIndex, int pixelSize,
                                        bool syntheticBold = false,
                                        bool syntheticItalic = false) const;

    /// How much wider synthetic bold makes each glyph (and its advance) at a size, in pixels.
    [[nodiscard]] static float syntheticBoldWidth(int pixelSize) noexcept;

    /// The FreeType and HarfBuzz objects behind the font (engine/text/detail/FontImpl.h); for the
    /// text facility's own code.
    struct Impl;
    /// The font's FreeType and HarfBuzz objects; for the text facility's own code.
    [[nodiscard]] Impl& impl() const noexcept { return *impl_; }

private:
    struct Key {};

public:
    /// Used by load() and loadFromMemory() only (Key is private): make fonts with them.
    Font(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
