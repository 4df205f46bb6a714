// The fonts a text is drawn with: a primary family and the fallbacks that supply the characters
// it lacks, and the engine's default set (a Latin and a CJK font from Debian's font packages).
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/text/FontFamily.h"

namespace engine {

/// An ordered list of font families. Each character is drawn with the first family that has a
/// glyph for it, so Chinese text set in a Latin font comes from a CJK fallback; a character no
/// family has shows the primary font's ".notdef" box.
///
/// The default set, defaults(), is built on first use from, in order:
/// 1. the files named by setDefaultFontFiles(), or else by the environment variable LFRAME_FONTS
///    (paths separated by ':'), each a family of its own (a game's packaged fonts go here);
/// 2. DejaVu Sans (fonts-dejavu-core: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf with its
///    Bold, and Oblique and BoldOblique where fonts-dejavu-extra is installed);
/// 3. the first CJK font found of WenQuanYi Micro Hei (fonts-wqy-microhei:
///    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc), Noto Sans CJK SC (fonts-noto-cjk),
///    WenQuanYi Zen Hei (fonts-wqy-zenhei) and Droid Sans Fallback (fonts-droid-fallback).
///
/// Failure: a named file that cannot be loaded is left out with Font's error message; when no
/// font at all is found the set is empty, "Text: no default font found; install
/// fonts-dejavu-core and fonts-wqy-microhei or set LFRAME_FONTS" is logged once, and text laid
/// out with it is empty. fromFile() with a font that cannot be loaded logs Font's error and
/// gives the default set.
///
/// \code
///   engine::FontSet title = engine::FontSet::fromFile(packaged / "Fonts/Title.ttf");
///   // Title.ttf first, then DejaVu Sans and WenQuanYi Micro Hei for what it lacks.
///   engine::FontFace face = title.faceFor(U'你', /*bold*/ false, /*italic*/ false);
/// \endcode
class FontSet {
public:
    FontSet() = default;
    /// Families without a regular font are left out.
    explicit FontSet(std::vector<FontFamily> families);

    /// The font at `path` as the primary family, with the default set's families behind it.
    [[nodiscard]] static FontSet fromFile(const std::filesystem::path& path, int faceIndex = 0);

    /// The engine's default set (see above). Main thread only. The reference stays valid for the
    /// life of the process; setDefaultFontFiles() changes what it holds.
    [[nodiscard]] static const FontSet& defaults();
    /// Any thread: builds the default set now unless it is built (loading FreeType and HarfBuzz
    /// and opening the font files), so that the first text drawn does not do it inside a frame.
    /// Text's preparation, run on a worker when a bundle or scene that has labels is opened.
    static void prepareDefaults();
    /// Names the files that come first in the default set, in place of LFRAME_FONTS (an empty
    /// list goes back to it), and rebuilds the set now. Meant for start-up: layouts made before
    /// keep the fonts they were made with.
    static void setDefaultFontFiles(std::vector<std::filesystem::path> files);

    /// Whether the set has no family (every text it lays out draws nothing).
    [[nodiscard]] bool empty() const noexcept { return families_.empty(); }
    /// The families in the order they are tried for each character.
    [[nodiscard]] const std::vector<FontFamily>& families() const noexcept { return families_; }
    /// Appends a family tried after the others.
    void addFallback(FontFamily family);

    /// The primary family's face for a style (empty when the set is).
    [[nodiscard]] FontFace primary(bool bold, bool italic) const noexcept;
    /// The face of the first family with a glyph for `c`; the primary face when none has one.
    [[nodiscard]] FontFace faceFor(char32_t c, bool bold, bool italic) const noexcept;
    /// The owning pointer of one of the set's fonts (null for a font not in the set).
    [[nodiscard]] std::shared_ptr<Font> share(const Font* font) const noexcept;

private:
    std::vector<FontFamily> families_;
};

}  // namespace engine
