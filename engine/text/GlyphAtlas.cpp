/*
 * Rasterises each glyph variant on first request and packs its coverage into shared pages. On a
 * cache miss glyph() calls place(), which tries the existing pages, growing each to its limit
 * before going on to the next, and adds a page when none has room. pages_ and packers_ are
 * parallel: the same index means the same page, so they are added to, grown and cleared together.
 * Each change to a page's pixels widens its dirty area and raises its revision, which lets a
 * reader upload only what changed.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/text/Font.h"

namespace engine {
namespace {

// 100 gives 128, 128 stays 128, and values of 1 or less give 1.
int powerOfTwoAtLeast(int value) noexcept {
    int size = 1;
    while (size < value) size *= 2;
    return size;
}

// Grows area to the bounding box of both. An empty area is replaced, since its origin would
// otherwise stretch the box. Example: (10, 10) 5x5 with (20, 8) 4x4 gives (10, 8) 14x7.
void include(AtlasRect& area, const AtlasRect& rect) noexcept {
    if (area.empty()) {
        area = rect;
        return;
    }
    const int right = std::max(area.x + area.width, rect.x + rect.width);
    const int bottom = std::max(area.y + area.height, rect.y + rect.height);
    area.x = std::min(area.x, rect.x);
    area.y = std::min(area.y, rect.y);
    area.width = right - area.x;
    area.height = bottom - area.y;
}

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& key) const noexcept {
    std::uint64_t h = key.font;
    h = h * 0x9E3779B97F4A7C15ull ^ key.glyph;
    // Synthesis fits in two bits, so shifting the size by 2 keeps them apart: size 24 with bold
    // gives 97.
    h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(key.size) << 2 | key.synthesis);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(GlyphAtlasOptions options) : options_(options) {
    // The maximum is fixed first, because std::clamp below needs its lower bound not to exceed the
    // upper one.
    options_.maxPageSize = std::max(options_.maxPageSize, 16);
    options_.initialPageSize = std::clamp(options_.initialPageSize, 16, options_.maxPageSize);
    options_.padding = std::max(options_.padding, 0);
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, std::uint32_t glyphIndex, int pixelSize,
                                    bool syntheticBold, bool syntheticItalic) {
    const Key key{font.id(), glyphIndex, static_cast<std::uint16_t>(pixelSize),
                  static_cast<std::uint8_t>((syntheticBold ? 1 : 0) | (syntheticItalic ? 2 : 0))};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const GlyphBitmap bitmap =
        font.rasterize(glyphIndex, pixelSize, syntheticBold, syntheticItalic);
    // A glyph without ink, or one that failed to rasterise, keeps the default entry but is cached
    // as well, so it is not rasterised again, nor its warning repeated, until clear().
    AtlasGlyph entry;
    if (bitmap.width > 0 && bitmap.height > 0)
        entry = place(bitmap.width, bitmap.height, bitmap.coverage.data());
    entry.left = bitmap.left;
    entry.top = bitmap.top;
    return glyphs_.emplace(key, entry).first->second;
}

AtlasGlyph GlyphAtlas::place(int width, int height, const std::uint8_t* coverage) {
    AtlasGlyph out;
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (placeOnPage(page, width, height, coverage, out)) return out;
        while (growPage(page)) {
            if (placeOnPage(page, width, height, coverage, out)) return out;
        }
    }
    // The first page starts small, later ones at the maximum. A glyph larger than either gets a
    // page that fits it: 300 pixels plus padding 1 needs 301, so the page is 512.
    const int needed = std::max(width, height) + options_.padding;
    addPage(pages_.empty() ? std::max(options_.initialPageSize, powerOfTwoAtLeast(needed))
                           : std::max(options_.maxPageSize, powerOfTwoAtLeast(needed)));
    const std::size_t page = pages_.size() - 1;
    do {
        if (placeOnPage(page, width, height, coverage, out)) return out;
    } while (growPage(page));
    return out;  // cannot happen: the new page is large enough
}

bool GlyphAtlas::placeOnPage(std::size_t index, int width, int height, const std::uint8_t* coverage,
                             AtlasGlyph& out) {
    // The padding goes to the right of and below the glyph to separate neighbours; the stored rect
    // leaves it out.
    const auto position =
        packers_[index].insert(width + options_.padding, height + options_.padding);
    if (!position) return false;
    AtlasPage& page = pages_[index];
    for (int row = 0; row < height; ++row) {
        std::memcpy(page.coverage.data() +
                        static_cast<std::size_t>(position->y + row) * page.width + position->x,
                    coverage + static_cast<std::size_t>(row) * width,
                    static_cast<std::size_t>(width));
    }
    out.page = static_cast<int>(index);
    out.rect = AtlasRect{position->x, position->y, width, height};
    include(page.dirty, out.rect);
    ++page.revision;
    return true;
}

bool GlyphAtlas::growPage(std::size_t index) {
    AtlasPage& page = pages_[index];
    const int max = options_.maxPageSize;
    // With a maximum of 1024, a 256x256 page grows to 512x256, 512x512, 1024x512 and 1024x1024,
    // then refuses. An oversized page is refused at once.
    if (page.width >= max && page.height >= max) return false;
    // Width first: a page is square or twice as wide as it is tall.
    const int width = page.width <= page.height ? std::min(page.width * 2, max) : page.width;
    const int height = page.width <= page.height ? page.height : std::min(page.height * 2, max);
    if (width == page.width && height == page.height) return false;
    // The row length may change, so rows are copied one by one. Glyphs keep their x and y, so
    // cached rects stay right, but coordinates divided by the page size must be recomputed.
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height, 0);
    for (int row = 0; row < page.height; ++row) {
        std::memcpy(grown.data() + static_cast<std::size_t>(row) * width,
                    page.coverage.data() + static_cast<std::size_t>(row) * page.width,
                    static_cast<std::size_t>(page.width));
    }
    page.coverage = std::move(grown);
    page.width = width;
    page.height = height;
    // The whole page is marked, as a texture of the old size cannot take a partial update.
    page.dirty = AtlasRect{0, 0, width, height};
    ++page.revision;
    packers_[index].grow(width, height);
    return true;
}

void GlyphAtlas::addPage(int size) {
    AtlasPage page;
    page.width = size;
    page.height = size;
    page.coverage.assign(static_cast<std::size_t>(size) * size, 0);
    page.dirty = AtlasRect{0, 0, size, size};
    page.revision = 1;
    pages_.push_back(std::move(page));
    packers_.emplace_back(size, size);
}

// For use once the dirty areas have been consumed; revisions stay as they are.
void GlyphAtlas::markClean() noexcept {
    for (auto& page : pages_) page.dirty = AtlasRect{};
}

void GlyphAtlas::clear() {
    // Tells holders of earlier positions that these no longer apply. The cached entries go with
    // the pages, since their page indices would point at nothing.
    ++generation_;
    glyphs_.clear();
    pages_.clear();
    packers_.clear();
}

}  // namespace engine
