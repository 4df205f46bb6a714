// The process's FreeType library object, made on first use.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::detail {

/// Null when FreeType could not start (logged once). Never released: faces may outlive any
/// static owner of it during exit, and a face must not outlive its library.
[[nodiscard]] FT_Library freeTypeLibrary() noexcept;

}  // namespace engine::detail
