// The fonts the text tests draw with: Debian's DejaVu Sans and WenQuanYi Micro Hei, named by
// path so that no test depends on what the default lookup finds on a machine.
#pragma once

#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"

namespace lframe::test {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// Loads a font the tests need; fails the test (and gives null) when it is missing.
std::shared_ptr<engine::Font> requireFont(const char* path, int faceIndex = 0);

/// DejaVu Sans (regular and bold), then WenQuanYi Micro Hei.
engine::FontSet latinAndCjkFonts();
/// DejaVu Sans alone: no CJK glyphs.
engine::FontSet latinFonts();

/// The characters of each line, spaces at the line's end left out.
std::vector<std::string> lineTexts(const engine::TextLayout& layout, const std::string& source);

}  // namespace lframe::test
