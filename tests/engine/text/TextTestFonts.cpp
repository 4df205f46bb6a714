#include "TextTestFonts.h"

#include <gtest/gtest.h>

namespace lframe::test {

std::shared_ptr<engine::Font> requireFont(const char* path, int faceIndex) {
    auto font = engine::Font::load(path, faceIndex);
    EXPECT_TRUE(font) << path << " is missing: scripts/setup installs it";
    return font;
}

engine::FontSet latinAndCjkFonts() {
    return engine::FontSet(
        {engine::FontFamily{requireFont(kDejaVuSans), requireFont(kDejaVuSansBold)},
         engine::FontFamily{requireFont(kMicroHei)}});
}

engine::FontSet latinFonts() {
    return engine::FontSet({engine::FontFamily{requireFont(kDejaVuSans)}});
}

std::vector<std::string> lineTexts(const engine::TextLayout& layout, const std::string& source) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines) {
        std::string text = source.substr(line.sourceBegin, line.sourceEnd - line.sourceBegin);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

}  // namespace lframe::test
