/*
 * Holds a string with its style settings, reports the size it would like, and builds one quad per
 * glyph from the laid-out text. Setters ignore unchanged values and otherwise mark the layout, the
 * mesh or just the mesh as dirty. Measuring and drawing share settingsFor(), so both work from the
 * same style.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/text/TextLayout.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void Text::changedSize() {
    setLayoutDirty();
    setVerticesDirty();
}

void Text::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changedSize();
}

void Text::setFontSize(int size) {
    // Clamped before the comparison, so repeating an out-of-range size dirties nothing once the
    // limit is stored.
    size = std::clamp(size, kMinFontSize, kMaxFontSize);
    if (fontSize_ == size) return;
    fontSize_ = size;
    changedSize();
}

void Text::setFontStyle(FontStyle style) {
    if (fontStyle_ == style) return;
    fontStyle_ = style;
    changedSize();
}

void Text::setAlignment(TextAlignment alignment) {
    if (alignment_ == alignment) return;
    alignment_ = alignment;
    // Alignment moves glyphs inside the rect without changing the preferred size, so only the mesh
    // is rebuilt.
    setVerticesDirty();
}

void Text::setLineSpacing(float spacing) {
    if (lineSpacing_ == spacing) return;
    lineSpacing_ = spacing;
    changedSize();
}

void Text::setSupportRichText(bool richText) {
    if (richText_ == richText) return;
    richText_ = richText;
    changedSize();
}

void Text::setHorizontalOverflow(HorizontalWrapMode mode) {
    if (horizontal_ == mode) return;
    horizontal_ = mode;
    changedSize();
}

void Text::setVerticalOverflow(VerticalWrapMode mode) {
    if (vertical_ == mode) return;
    vertical_ = mode;
    setVerticesDirty();
}

TextSettings Text::settingsFor(float width, float height) const {
    TextSettings s;
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.color = color();
    s.alignment = alignment_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.wrap = horizontal_ == HorizontalWrapMode::Wrap;
    s.width = width;
    s.height = height;
    return s;
}

void Text::calculateLayoutInputHorizontal() {
    preferredWidth_ = measureTextUnwrapped(text_, settingsFor(0.0f, 0.0f)).width;
}

void Text::calculateLayoutInputVertical() {
    const Rect r = rectTransform().rect();
    // The height depends on where lines wrap, so the rect must already have its final width when
    // this runs.
    preferredHeight_ = measureText(text_, settingsFor(r.width, 0.0f)).height;
}

void Text::onPopulateMesh(VertexHelper& vh) {
    const Rect r = rectTransform().rect();
    if (text_.empty()) return;
    const TextLayout layout = layoutText(text_, settingsFor(r.width, r.height));
    // The layout's y runs down from the rect's top edge; the mesh's y runs up from the pivot.
    const float top = r.y + r.height;
    for (const PositionedGlyph& g : layout.glyphs) {
        const TextLine& line = layout.lines[g.line];
        // With the rect's top at 20, a glyph at y 12 with ascent 10 and descent 4 covers 18 down
        // to 4.
        const float upper = top - (g.y - line.ascent);
        const float lower = top - (g.y + line.descent);
        // Half a unit of tolerance keeps a line that overshoots the bottom edge only slightly:
        // with the edge at -20, a bottom at -20.4 stays and one at -21 is dropped.
        if (vertical_ == VerticalWrapMode::Truncate && lower < r.y - 0.5f) continue;
        const float left = r.x + g.x;
        const float right = left + g.advance;
        const Color32 c = Color32::fromColor(g.color);
        vh.addUIVertexQuad(
            {UIVertex{{left, lower, 0.0f}, c, {}}, UIVertex{{left, upper, 0.0f}, c, {}},
             UIVertex{{right, upper, 0.0f}, c, {}}, UIVertex{{right, lower, 0.0f}, c, {}}});
    }
}

}  // namespace engine
