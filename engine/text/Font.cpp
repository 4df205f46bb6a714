/*
 * Opens a font face from a file or from memory and answers questions about its glyphs, measures
 * and pixels. Loading checks the data with a probe, opens the FreeType face, then builds a
 * HarfBuzz font over the same bytes; a Font exists only when the checks on the way have passed.
 * Both libraries point into the bytes kept in Impl, so these must not move or change while the
 * font lives. Measures are scaled from font units, while rasterising sets a pixel size on the face
 * and overwrites its glyph slot, which is why one font serves one thread at a time.
 */
#include "engine/text/Font.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/text/detail/FontImpl.h"

namespace engine {
namespace {

// Taken only once a face has loaded, so failed loads use up no id. Counting starts at 1, so no
// font gets 0 at first.
std::atomic<std::uint32_t> nextFontId{1};

// tan(12 degrees) in 16.16, the slant FreeType's own oblique synthesis uses.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// Only regular files are read, so a directory or a pipe fails before it is opened. An empty file
// succeeds with no bytes, and loadFromMemory() then refuses it as no font.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank after it was measured yields fewer bytes than asked and counts as
    // unreadable.
    return static_cast<bool>(in) || in.gcount() == static_cast<std::streamsize>(out.size());
}

// How many faces the data holds, or -1 when FreeType does not take it for a font.
int countFaces(const detail::TextLibraries& text, FT_Library library,
               const std::vector<std::uint8_t>& data) {
    // FreeType wants the opening and closing of faces on one library serialised, so each such call
    // here takes this mutex.
    std::lock_guard lock(detail::faceMutex());
    FT_Face probe = nullptr;
    // A negative face index makes FreeType only test the format and fill in num_faces. The probe
    // must still be released.
    if (text.newMemoryFace(library, data.data(), static_cast<FT_Long>(data.size()), -1, &probe) !=
        0)
        return -1;
    const int count = static_cast<int>(probe->num_faces);
    text.doneFace(probe);
    return count;
}

}  // namespace

// Runs before the members are destroyed, so the font bytes are still there while both libraries
// let go of them. Either pointer may be null when loading stopped halfway.
Font::Impl::~Impl() {
    if (shaper) text->fontDestroy(shaper);
    std::lock_guard lock(detail::faceMutex());
    if (face) text->doneFace(face);
}

// The size is remembered only when FreeType accepts it, so a refused size is tried again on the
// next call instead of being taken as set.
void Font::Impl::usePixelSize(int pixelSize) noexcept {
    if (pixelSize == currentPixelSize) return;
    if (text->setPixelSizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0)
        currentPixelSize = pixelSize;
}

Font::Font(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& path, int faceIndex) {
    std::vector<std::uint8_t> data;
    if (!readFile(path, data)) {
        Log::error("Font: cannot read {0}", path.string());
        return nullptr;
    }
    return loadFromMemory(std::move(data), path.string(), faceIndex);
}

std::shared_ptr<Font> Font::loadFromMemory(std::vector<std::uint8_t> data, std::string name,
                                           int faceIndex) {
    // Without FreeType there is nothing to open; this check also comes before textLibraries() is
    // dereferenced.
    FT_Library library = detail::freeTypeLibrary();
    if (!library) return nullptr;
    const detail::TextLibraries& text = *detail::textLibraries();
    const int faceCount = data.empty() ? -1 : countFaces(text, library, data);
    if (faceCount < 0) {
        Log::error("Font: {0} is not a font file", name);
        return nullptr;
    }
    // Valid indices run from 0 to faceCount - 1: a collection of 4 faces takes 0 to 3.
    if (faceIndex < 0 || faceIndex >= faceCount) {
        Log::error("Font: {0} has no face {1}", name, faceIndex);
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    // ~Impl() releases the face through this pointer, so it is set before any return that could
    // drop an Impl with an open face.
    impl->text = &text;
    // Moved before the face is opened, because FreeType does not copy the buffer and needs it at
    // its final address.
    impl->data = std::move(data);
    bool made = false;
    {
        std::lock_guard lock(detail::faceMutex());
        made =
            text.newMemoryFace(library, impl->data.data(), static_cast<FT_Long>(impl->data.size()),
                               faceIndex, &impl->face) == 0;
    }
    if (!made) {
        impl->face = nullptr;
        Log::error("Font: {0} is not a font file", name);
        return nullptr;
    }
    // Layout scales outline measures to any size, which a face with only fixed bitmaps cannot
    // supply. Returning here lets ~Impl() close the face.
    if (!FT_IS_SCALABLE(impl->face)) {
        Log::error("Font: {0} has no outlines", name);
        return nullptr;
    }
    // Makes glyphIndex() look characters up by their Unicode code points.
    text.selectCharmap(impl->face, FT_ENCODING_UNICODE);

    // Read-only mode with no destroy callback: the blob borrows the bytes and Impl stays their
    // owner.
    hb_blob_t* blob = text.blobCreate(reinterpret_cast<const char*>(impl->data.data()),
                                      static_cast<unsigned>(impl->data.size()),
                                      HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = text.faceCreate(blob, static_cast<unsigned>(faceIndex));
    // The HarfBuzz face holds its own reference to the blob, and the font one to the face, so
    // dropping the local references leaves `shaper` as the one handle to release.
    text.blobDestroy(blob);
    impl->shaper = text.fontCreate(hbFace);
    text.faceDestroy(hbFace);

    // Keeps the em size above zero for a face that states none.
    impl->unitsPerEm = impl->face->units_per_EM > 0 ? impl->face->units_per_EM : 1000;
    impl->id = nextFontId.fetch_add(1);
    impl->faceIndex = faceIndex;
    impl->faceCount = faceCount;
    impl->name = std::move(name);
    // FreeType may give null for either name, which a std::string cannot be assigned from.
    impl->family = impl->face->family_name ? impl->face->family_name : "";
    impl->style = impl->face->style_name ? impl->face->style_name : "";
    return std::make_shared<Font>(Key{}, std::move(impl));
}

std::uint32_t Font::id() const noexcept {
    return impl_->id;
}
const std::string& Font::name() const noexcept {
    return impl_->name;
}
const std::string& Font::familyName() const noexcept {
    return impl_->family;
}
const std::string& Font::styleName() const noexcept {
    return impl_->style;
}
bool Font::isBold() const noexcept {
    return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}
bool Font::isItalic() const noexcept {
    return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}
int Font::faceIndex() const noexcept {
    return impl_->faceIndex;
}
int Font::faceCount() const noexcept {
    return impl_->faceCount;
}

std::uint32_t Font::glyphIndex(char32_t c) const noexcept {
    return impl_->text->getCharIndex(impl_->face, static_cast<FT_ULong>(c));
}

FontMetrics Font::metrics(int pixelSize) const noexcept {
    const FT_Face face = impl_->face;
    const float scale = impl_->scale(pixelSize);
    FontMetrics m;
    m.ascent = static_cast<float>(face->ascender) * scale;
    m.descent = -static_cast<float>(face->descender) * scale;
    // FreeType's descender is normally negative, so adding it takes the descent off: height 2450,
    // ascender 1900 and descender -500 leave a gap of 50 units. A height of 2300 would give -100,
    // which becomes 0 below.
    const float gap = static_cast<float>(face->height - face->ascender + face->descender) * scale;
    m.lineGap = gap > 0.0f ? gap : 0.0f;
    return m;
}

float Font::advance(std::uint32_t glyphIndex, int pixelSize) const noexcept {
    // Loading sets no scale on the shaper, so HarfBuzz answers in font units and the result does
    // not depend on the size last set for rasterising.
    return static_cast<float>(impl_->text->fontGetGlyphHAdvance(impl_->shaper, glyphIndex)) *
           impl_->scale(pixelSize);
}

float Font::syntheticBoldWidth(int pixelSize) noexcept {
    // FreeType's own emboldening strength: 1/24 of the em.
    return static_cast<float>(pixelSize) / 24.0f;
}

// Loads the outline into the face's slot, slants and thickens it there, renders it and copies the
// pixels out. The slot is reused by the next load, so the synthesis does not carry over to other
// glyphs and the result must own its bytes.
GlyphBitmap Font::rasterize(std::uint32_t glyphIndex, int pixelSize, bool syntheticBold,
                            bool syntheticItalic) const {
    GlyphBitmap out;
    const detail::TextLibraries& text = *impl_->text;
    FT_Face face = impl_->face;
    impl_->usePixelSize(pixelSize);
    // Embedded bitmaps would not match the outline sizes of the layout, nor take synthesis.
    if (text.loadGlyph(face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        Log::warning("Font: glyph {0} of {1} cannot be rasterised", glyphIndex, impl_->name);
        return out;
    }
    FT_GlyphSlot slot = face->glyph;
    if (syntheticItalic) {
        // Moves each point right by about 0.21 of its height: 10 pixels above the baseline shifts
        // by about 2.1, and the baseline stays put.
        FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
        text.outlineTransform(&slot->outline, &shear);
    }
    if (syntheticBold) {
        // Outline coordinates are in 1/64 pixel: at 48 pixels the width is 2, so the strength is
        // 128.
        const auto strength = static_cast<FT_Pos>(syntheticBoldWidth(pixelSize) * 64.0f);
        text.outlineEmbolden(&slot->outline, strength, strength);
    }
    if (text.renderGlyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        Log::warning("Font: glyph {0} of {1} cannot be rasterised", glyphIndex, impl_->name);
        return out;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // The pitch is the step from one row to the one below, whatever the bitmap's flow.
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        // Only `width` bytes are copied, since a pitch may include padding that the tightly packed
        // coverage does not have. A glyph without ink has no rows and skips the loop.
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * out.width, source,
                    static_cast<std::size_t>(out.width));
    }
    return out;
}

}  // namespace engine
