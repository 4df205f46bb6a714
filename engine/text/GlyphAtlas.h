// The glyph cache that text is drawn from: rasterised glyphs packed into 8-bit coverage pages,
// one texture each for a renderer.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/detail/SkylinePacker.h"

namespace engine {

class Font;

/// A rectangle in page pixels.
struct AtlasRect {
    /// Left column.
    int x = 0;
    /// Top row.
    int y = 0;
    /// Columns.
    int width = 0;
    /// Rows.
    int height = 0;

    /// Whether the rect covers no pixel.
    [[nodiscard]] bool empty() const noexcept { return width <= 0 || height <= 0; }
};

/// Where a glyph's bitmap sits: `rect` on page `page` (-1 for a glyph without ink, such as a
/// space), drawn with its left column at pen x + `left` and its top row `top` pixels above the
/// baseline.
struct AtlasGlyph {
    /// Index into GlyphAtlas::pages(), -1 without ink.
    int page = -1;
    /// Where the bitmap is on the page.
    AtlasRect rect;
    /// From the pen position to the bitmap's left column.
    int left = 0;
    /// Height of the bitmap's top row above the baseline.
    int top = 0;

    /// Whether the glyph has a bitmap (a space has none).
    [[nodiscard]] bool hasInk() const noexcept { return page >= 0; }
};

/// One page: `width` x `height` bytes of coverage (0..255), rows top to bottom. A renderer keeps
/// one texture per page (alpha = coverage, colour from the glyph); it re-creates it when the size
/// changed, else uploads `dirty` when `revision` moved, then calls GlyphAtlas::markClean().
struct AtlasPage {
    /// Columns of the page.
    int width = 0;
    /// Rows of the page.
    int height = 0;
    /// width × height bytes, rows top to bottom.
    std::vector<std::uint8_t> coverage;
    /// Goes up with every change of the page.
    std::uint64_t revision = 0;
    /// What changed since the last markClean(); the whole page after it grew.
    AtlasRect dirty;
};

/// How a GlyphAtlas sizes its pages and spaces its glyphs.
struct GlyphAtlasOptions {
    /// The first page's side; it doubles as glyphs arrive (width, then height), up to
    /// `maxPageSize`, before another page is started.
    int initialPageSize = 256;
    /// The largest page side; a full page of this size starts another page.
    int maxPageSize = 1024;
    /// Empty pixels right of and below every glyph, so that filtered sampling of one glyph never
    /// reads its neighbour.
    int padding = 1;
};

/// Rasterises glyphs on first use and keeps them. Pages start at initialPageSize and grow by
/// doubling without moving a placed glyph (so a glyph's rect stays valid; texture coordinates
/// are rect / page size, read at draw time); once a page is at maxPageSize and full, the next
/// page is started at maxPageSize. A glyph larger than a page gets a page of its own. Nothing is
/// evicted: clear() drops every glyph and page (a host might call it between scenes).
///
/// Failure: a glyph that cannot be rasterised is kept as a glyph without ink (the font logs a
/// warning once, since the result is cached).
///
/// \code
///   engine::GlyphAtlas atlas;
///   const engine::AtlasGlyph& a = atlas.glyph(*font, font->glyphIndex(U'A'), 24);
///   const engine::AtlasPage& page = atlas.pages()[a.page];   // page.coverage at a.rect
/// \endcode
class GlyphAtlas {
public:
    /// An empty atlas; its first page is made with the first glyph.
    explicit GlyphAtlas(GlyphAtlasOptions options = {});

    /// The glyph's entry, rasterised now when it is not in the atlas yet. The reference stays
    /// valid until clear().
    const AtlasGlyph& glyph(const Font& font, std::uint32_t glyphIndex, int pixelSize,
                            bool syntheticBold = false, bool syntheticItalic = false);

    /// The pages so far, in the order they were started.
    [[nodiscard]] const std::vector<AtlasPage>& pages() const noexcept { return pages_; }
    /// How many glyphs (each font, glyph, size and synthesis) are kept.
    [[nodiscard]] std::size_t glyphCount() const noexcept { return glyphs_.size(); }
    /// The options it was made with.
    [[nodiscard]] const GlyphAtlasOptions& options() const noexcept { return options_; }

    /// Empties every page's dirty rect, once a renderer has uploaded them.
    void markClean() noexcept;
    /// Drops every glyph and page.
    void clear();
    /// Goes up with every clear(): a renderer drops its page textures when it moved.
    [[nodiscard]] std::uint64_t generation() const noexcept { return generation_; }

private:
    struct Key {
        std::uint32_t font;
        std::uint32_t glyph;
        std::uint16_t size;
        std::uint8_t synthesis;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    [[nodiscard]] AtlasGlyph place(int width, int height, const std::uint8_t* coverage);
    [[nodiscard]] bool placeOnPage(std::size_t page, int width, int height,
                                   const std::uint8_t* coverage, AtlasGlyph& out);
    bool growPage(std::size_t page);
    void addPage(int size);

    GlyphAtlasOptions options_;
    std::vector<AtlasPage> pages_;
    std::vector<detail::SkylinePacker> packers_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
