// Internal: FreeType and HarfBuzz, loaded when the first font is (together they bring in about ten
// libraries, a millisecond at the start of every program that does not draw text), and the
// process's FreeType library object.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <mutex>

namespace engine::detail {

/// The FreeType and HarfBuzz functions the text code calls, found in the system's
/// libfreetype.so.6 and libharfbuzz.so.0. Each member has the type of the function it names.
struct TextLibraries {
    // FreeType
    decltype(&::FT_Init_FreeType) initFreeType = nullptr;
    decltype(&::FT_New_Memory_Face) newMemoryFace = nullptr;
    decltype(&::FT_Done_Face) doneFace = nullptr;
    decltype(&::FT_Set_Pixel_Sizes) setPixelSizes = nullptr;
    decltype(&::FT_Select_Charmap) selectCharmap = nullptr;
    decltype(&::FT_Get_Char_Index) getCharIndex = nullptr;
    decltype(&::FT_Load_Glyph) loadGlyph = nullptr;
    decltype(&::FT_Render_Glyph) renderGlyph = nullptr;
    decltype(&::FT_Outline_Transform) outlineTransform = nullptr;
    decltype(&::FT_Outline_EmboldenXY) outlineEmbolden = nullptr;
    // HarfBuzz
    decltype(&::hb_blob_create) blobCreate = nullptr;
    decltype(&::hb_blob_destroy) blobDestroy = nullptr;
    decltype(&::hb_face_create) faceCreate = nullptr;
    decltype(&::hb_face_destroy) faceDestroy = nullptr;
    decltype(&::hb_font_create) fontCreate = nullptr;
    decltype(&::hb_font_destroy) fontDestroy = nullptr;
    decltype(&::hb_font_get_glyph_h_advance) fontGetGlyphHAdvance = nullptr;
    decltype(&::hb_buffer_create) bufferCreate = nullptr;
    decltype(&::hb_buffer_destroy) bufferDestroy = nullptr;
    decltype(&::hb_buffer_clear_contents) bufferClearContents = nullptr;
    decltype(&::hb_buffer_add_utf32) bufferAddUtf32 = nullptr;
    decltype(&::hb_buffer_set_direction) bufferSetDirection = nullptr;
    decltype(&::hb_buffer_set_language) bufferSetLanguage = nullptr;
    decltype(&::hb_buffer_set_script) bufferSetScript = nullptr;
    decltype(&::hb_buffer_set_flags) bufferSetFlags = nullptr;
    decltype(&::hb_buffer_get_glyph_infos) bufferGetGlyphInfos = nullptr;
    decltype(&::hb_buffer_get_glyph_positions) bufferGetGlyphPositions = nullptr;
    decltype(&::hb_language_get_default) languageGetDefault = nullptr;
    decltype(&::hb_shape) shape = nullptr;
    decltype(&::hb_unicode_funcs_get_default) unicodeFuncsGetDefault = nullptr;
    decltype(&::hb_unicode_general_category) unicodeGeneralCategory = nullptr;
    decltype(&::hb_unicode_script) unicodeScript = nullptr;
};

/// Both libraries, loaded once (thread-safe; they stay loaded). Null when one of them or a
/// function is missing (logged once). Code that holds a font may take them as loaded.
[[nodiscard]] const TextLibraries* textLibraries() noexcept;

/// Held while a face is made or freed: the FreeType library those go through is not
/// thread-safe, and fonts may be opened on a worker (FontSet::prepareDefaults). Using a face
/// needs no lock; one face is only ever used by one thread at a time.
[[nodiscard]] std::mutex& faceMutex() noexcept;

/// Null when FreeType could not start (logged once). Never released: faces may outlive any
/// static owner of it during exit, and a face must not outlive its library.
[[nodiscard]] FT_Library freeTypeLibrary() noexcept;

}  // namespace engine::detail
