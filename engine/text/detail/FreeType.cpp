/*
 * Resolves the FreeType and HarfBuzz functions at run time into one static table and creates the
 * process's FreeType library object from it. The first call to either textLibraries() or
 * freeTypeLibrary() triggers the loading, since the latter goes through the former. Success and
 * failure are both remembered, so later calls repeat the first answer without trying again. The
 * face mutex is only handed out here; none of these functions locks it.
 */
#include "engine/text/detail/FreeType.h"

#include <mutex>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/detail/SharedLibrary.h"

namespace engine::detail {
namespace {

// The && chain stops at the first library or function that is not found, leaving the later members
// of `t` null, so a table is usable only when this returns true. The compiler checks each member's
// type but not the name string beside it, so the two must be kept matched by hand.
bool loadAll(TextLibraries& t, std::string& error) {
    SharedLibrary freeType;
    SharedLibrary harfBuzz;
    const bool ok =
        freeType.open("libfreetype.so.6") && freeType.find("FT_Init_FreeType", t.initFreeType) &&
        freeType.find("FT_New_Memory_Face", t.newMemoryFace) &&
        freeType.find("FT_Done_Face", t.doneFace) &&
        freeType.find("FT_Set_Pixel_Sizes", t.setPixelSizes) &&
        freeType.find("FT_Select_Charmap", t.selectCharmap) &&
        freeType.find("FT_Get_Char_Index", t.getCharIndex) &&
        freeType.find("FT_Load_Glyph", t.loadGlyph) &&
        freeType.find("FT_Render_Glyph", t.renderGlyph) &&
        freeType.find("FT_Outline_Transform", t.outlineTransform) &&
        freeType.find("FT_Outline_EmboldenXY", t.outlineEmbolden) &&
        harfBuzz.open("libharfbuzz.so.0") && harfBuzz.find("hb_blob_create", t.blobCreate) &&
        harfBuzz.find("hb_blob_destroy", t.blobDestroy) &&
        harfBuzz.find("hb_face_create", t.faceCreate) &&
        harfBuzz.find("hb_face_destroy", t.faceDestroy) &&
        harfBuzz.find("hb_font_create", t.fontCreate) &&
        harfBuzz.find("hb_font_destroy", t.fontDestroy) &&
        harfBuzz.find("hb_font_get_glyph_h_advance", t.fontGetGlyphHAdvance) &&
        harfBuzz.find("hb_buffer_create", t.bufferCreate) &&
        harfBuzz.find("hb_buffer_destroy", t.bufferDestroy) &&
        harfBuzz.find("hb_buffer_clear_contents", t.bufferClearContents) &&
        harfBuzz.find("hb_buffer_add_utf32", t.bufferAddUtf32) &&
        harfBuzz.find("hb_buffer_set_direction", t.bufferSetDirection) &&
        harfBuzz.find("hb_buffer_set_language", t.bufferSetLanguage) &&
        harfBuzz.find("hb_buffer_set_script", t.bufferSetScript) &&
        harfBuzz.find("hb_buffer_set_flags", t.bufferSetFlags) &&
        harfBuzz.find("hb_buffer_get_glyph_infos", t.bufferGetGlyphInfos) &&
        harfBuzz.find("hb_buffer_get_glyph_positions", t.bufferGetGlyphPositions) &&
        harfBuzz.find("hb_language_get_default", t.languageGetDefault) &&
        harfBuzz.find("hb_shape", t.shape) &&
        harfBuzz.find("hb_unicode_funcs_get_default", t.unicodeFuncsGetDefault) &&
        harfBuzz.find("hb_unicode_general_category", t.unicodeGeneralCategory) &&
        harfBuzz.find("hb_unicode_script", t.unicodeScript);
    // HarfBuzz is opened only after every FreeType lookup has succeeded, so a FreeType message,
    // when there is one, is the cause.
    if (!ok) error = !freeType.error().empty() ? freeType.error() : harfBuzz.error();
    return ok;
}

}  // namespace

const TextLibraries* textLibraries() noexcept {
    static TextLibraries functions;
    static bool ok = false;
    static std::once_flag once;
    // Concurrent first callers wait here until the loading ends, which is why `ok` and `functions`
    // can be read below without a lock.
    std::call_once(once, [] {
        std::string error;
        ok = loadAll(functions, error);
        if (!ok) Log::error("Font: {0}", error);
    });
    return ok ? &functions : nullptr;
}

std::mutex& faceMutex() noexcept {
    static std::mutex mutex;
    return mutex;
}

FT_Library freeTypeLibrary() noexcept {
    // The initialiser of a local static runs once even with several threads, and a null result is
    // kept like a good one.
    static FT_Library library = [] {
        const TextLibraries* text = textLibraries();
        if (text == nullptr) return FT_Library{};
        FT_Library made = nullptr;
        // FreeType returns 0 for success and an error code otherwise.
        if (text->initFreeType(&made) != 0) {
            Log::error("Font: FreeType could not start");
            return FT_Library{};
        }
        return made;
    }();
    return library;
}

}  // namespace engine::detail
