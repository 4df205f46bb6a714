/*
 * Lays text out in two stages. Markup is parsed, then each paragraph is shaped, broken into lines
 * and appended to the layout with glyph positions relative to the line's start and baseline. Once
 * all lines are known, finish() computes baselines and alignment and shifts the glyphs to their
 * places in the rect. Measuring runs the same full layout and keeps only the size, so it matches
 * what is drawn.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/text/FontSet.h"
#include "engine/text/RichText.h"
#include "engine/text/detail/LineBreaking.h"
#include "engine/text/detail/Shaper.h"

namespace engine {
namespace {

// A line before alignment: its baseline is relative to the first line's top.
struct PendingLine {
    // The baseline and x stay unset until finish(), since they depend on the height of the whole
    // block and on the alignment.
    TextLine line;
    float lineGap = 0.0f;
};

// Serves one layout: addParagraph() is called for each paragraph in text order, then finish()
// once, which moves the result out. It holds references to the text, settings and buffers, so
// these have to outlive it.
class LayoutBuilder {
public:
    LayoutBuilder(const RichText& rich, std::size_t sourceSize, const FontSet& fonts,
                  const TextSettings& settings, detail::Shaper& shaper,
                  detail::ShapedParagraph& paragraph)
        : rich_(rich),
          sourceSize_(sourceSize),
          fonts_(fonts),
          settings_(settings),
          shaper_(shaper),
          paragraph_(paragraph) {
        const int style = static_cast<int>(settings.fontStyle);
        base_.size = std::clamp(settings.fontSize, kMinFontSize, kMaxFontSize);
        // The style is read as bits, 1 for bold and 2 for italic, so 3 sets both.
        base_.bold = (style & 1) != 0;
        base_.italic = (style & 2) != 0;
        // An infinite limit stands for no wrapping, so line breaking needs no separate mode.
        maxWidth_ = settings.wrap && settings.width > 0.0f ? settings.width
                                                           : std::numeric_limits<float>::infinity();
    }

    void addParagraph(std::size_t begin, std::size_t end);
    TextLayout finish();

private:
    void addLine(std::size_t firstCluster, std::size_t lastCluster, std::size_t paragraphBegin);
    [[nodiscard]] std::uint16_t fontSlot(const Font* font);
    [[nodiscard]] std::uint32_t sourceOffset(std::size_t index) const noexcept {
        // An index one past the last character maps to the end of the source, so the last line's
        // range takes in closing tags: in "<b>Hi</b>" index 2 gives 9.
        return index < rich_.sourceOffsets.size() ? rich_.sourceOffsets[index]
                                                  : static_cast<std::uint32_t>(sourceSize_);
    }

    const RichText& rich_;
    std::size_t sourceSize_;
    const FontSet& fonts_;
    const TextSettings& settings_;
    detail::BaseStyle base_;
    float maxWidth_;
    detail::Shaper& shaper_;
    detail::ShapedParagraph& paragraph_;
    TextLayout layout_;
    std::vector<PendingLine> lines_;
};

// Finds the font's index in the layout, adding it on first use. Entries are only appended, so
// slots already stored in glyphs stay right; the shared pointer lets the layout outlive the font
// set's own hold on the face.
std::uint16_t LayoutBuilder::fontSlot(const Font* font) {
    for (std::size_t i = 0; i < layout_.fonts.size(); ++i) {
        if (layout_.fonts[i].get() == font) return static_cast<std::uint16_t>(i);
    }
    layout_.fonts.push_back(fonts_.share(font));
    return static_cast<std::uint16_t>(layout_.fonts.size() - 1);
}

void LayoutBuilder::addParagraph(std::size_t begin, std::size_t end) {
    // One buffer serves all paragraphs, so this paragraph's lines have to be built before the next
    // call refills it.
    shaper_.shape(rich_, begin, end, fonts_, base_, paragraph_);
    const auto ranges = detail::breakLines(paragraph_.clusters, rich_.text, maxWidth_);
    for (const auto& [first, last] : ranges) addLine(first, last, begin);
}

void LayoutBuilder::addLine(std::size_t firstCluster, std::size_t lastCluster,
                            std::size_t paragraphBegin) {
    const auto& clusters = paragraph_.clusters;
    PendingLine pending;
    TextLine& line = pending.line;
    line.firstGlyph = static_cast<std::uint32_t>(layout_.glyphs.size());
    line.width = detail::visibleWidth(clusters, firstCluster, lastCluster, rich_.text);

    if (firstCluster == lastCluster) {
        // An empty line takes its height from the style in force where it stands (the line
        // break that ends it, or the one before it at the end of the text).
        const std::size_t at = std::min(paragraphBegin, rich_.text.size() - 1);
        const RichTextRun& style = detail::runAt(rich_, at);
        const int size = style.size > 0 ? style.size : base_.size;
        const FontMetrics strut =
            fonts_.primary(base_.bold || style.bold, base_.italic || style.italic)
                .font->metrics(size);
        line.ascent = strut.ascent;
        line.descent = strut.descent;
        pending.lineGap = strut.lineGap;
        // Both ends are equal, so the line covers no source bytes; its glyph count stays 0.
        line.sourceBegin = line.sourceEnd = sourceOffset(paragraphBegin);
        lines_.push_back(pending);
        return;
    }

    const auto lineIndex = static_cast<std::uint32_t>(lines_.size());
    float pen = 0.0f;
    for (std::size_t k = firstCluster; k < lastCluster; ++k) {
        const detail::ShapedCluster& cluster = clusters[k];
        const detail::ShapedRun& run = paragraph_.runs[cluster.run];
        // Ascent and descent are maximised separately and may come from different runs: 18 over 4
        // beside 10 over 6 makes a line of 18 over 6.
        line.ascent = std::max(line.ascent, run.strut.ascent);
        line.descent = std::max(line.descent, run.strut.descent);
        pending.lineGap = std::max(pending.lineGap, run.strut.lineGap);

        const RichTextRun& style = detail::runAt(rich_, cluster.begin);
        const Color color = style.hasColor ? style.color : settings_.color;
        const std::uint16_t slot = fontSlot(run.face.font);
        // Glyphs step by their own advances within the cluster, while `pen` moves by the cluster's
        // advance, so the next cluster starts there whatever its glyphs added up to.
        float x = pen;
        for (std::uint32_t g = cluster.glyphBegin; g < cluster.glyphEnd; ++g) {
            const detail::ShapedGlyph& shaped = paragraph_.glyphs[g];
            PositionedGlyph glyph;
            glyph.x = x + shaped.xOffset;
            // Shaping offsets point up and the layout's y points down, hence the sign: with a
            // baseline of 20, an offset of 3 ends at y = 17.
            glyph.y = -shaped.yOffset;  // made absolute once the baseline is known
            glyph.advance = shaped.advance;
            glyph.glyphIndex = shaped.glyphIndex;
            glyph.font = slot;
            glyph.pixelSize = static_cast<std::uint16_t>(run.size);
            glyph.syntheticBold = run.face.syntheticBold;
            glyph.syntheticItalic = run.face.syntheticItalic;
            glyph.color = color;
            glyph.sourceOffset = sourceOffset(cluster.begin);
            glyph.line = lineIndex;
            layout_.glyphs.push_back(glyph);
            x += shaped.advance;
        }
        pen += cluster.advance;
    }
    line.glyphCount = static_cast<std::uint32_t>(layout_.glyphs.size()) - line.firstGlyph;
    line.sourceBegin = sourceOffset(clusters[firstCluster].begin);
    // The end is where the next character starts in the source, so markup between the two counts
    // as part of this line.
    line.sourceEnd = sourceOffset(clusters[lastCluster - 1].end);
    lines_.push_back(pending);
}

TextLayout LayoutBuilder::finish() {
    // A negative spacing counts as 0, so baselines cannot run upward because of it.
    const float spacing = std::max(0.0f, settings_.lineSpacing);
    // Baselines from the top of the first line, then the block placed in the rect.
    std::vector<float> baselines(lines_.size());
    float width = 0.0f;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i].line;
        if (i == 0) {
            baselines[i] = line.ascent;
        } else {
            const PendingLine& previous = lines_[i - 1];
            // With spacing 1.5, ascent 16, descent 4 and no gap, the baselines are 16 and 16 + 1.5
            // * 20 = 46, and the height is 50. Spacing does not affect the first ascent or the
            // last descent.
            baselines[i] = baselines[i - 1] +
                           spacing * (previous.line.descent + previous.lineGap + line.ascent);
        }
        width = std::max(width, line.width);
    }
    const float height = lines_.empty() ? 0.0f : baselines.back() + lines_.back().line.descent;

    // When the text is taller than the rect the difference is negative, so a share of 0.5 lets it
    // run out equally above and below, up to rounding.
    const float top = std::round((settings_.height - height) * verticalShare(settings_.alignment));
    const float across = horizontalShare(settings_.alignment);
    layout_.width = width;
    layout_.height = height;
    layout_.top = top;
    layout_.left = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TextLine line = lines_[i].line;
        // Rounding happens only here, on the running sum, so errors do not build up: baselines 16,
        // 36.4 and 56.8 land on 16, 36 and 57, where rounding each step would reach 56.
        line.baseline = top + std::round(baselines[i]);
        // The width leaves out trailing spaces, so they do not push a centred or right-aligned
        // line off its place.
        line.x = std::round((settings_.width - line.width) * across);
        layout_.left = std::min(layout_.left, line.x);
        // Lines own consecutive, separate glyph ranges, so each glyph is shifted exactly once.
        for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout_.glyphs[g].x += line.x;
            layout_.glyphs[g].y += line.baseline;
        }
        layout_.lines.push_back(line);
    }
    if (layout_.lines.empty()) layout_.left = 0.0f;
    // A member is not moved implicitly on return; without std::move the glyph vectors would be
    // copied.
    return std::move(layout_);
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextSettings& settings) {
    const FontSet& fonts = settings.fonts ? *settings.fonts : FontSet::defaults();
    if (fonts.empty()) return {};
    const RichText rich = parseRichText(text, settings.richText);
    // Markup alone, such as "<b></b>", also ends here, and the builder can count on at least one
    // character.
    if (rich.text.empty()) return {};

    // Shaping buffers are kept from one call to the next: labels are laid out by the hundred.
    thread_local detail::Shaper shaper;
    // Each thread has its own buffers, so layouts on different threads do not disturb each other.
    // What the result needs is copied out before they are reused.
    thread_local detail::ShapedParagraph paragraph;
    LayoutBuilder builder(rich, text.size(), fonts, settings, shaper, paragraph);
    const std::size_t count = rich.text.size();
    std::size_t begin = 0;
    // The end test comes before the break is skipped, so a text ending in a break gets a last
    // empty paragraph: "a\n" gives [0, 1) and [2, 2). "\r\n" is skipped as one break: in "a\r\nb"
    // the second paragraph begins at 3.
    while (true) {
        std::size_t end = begin;
        while (end < count && !detail::isLineBreak(rich.text[end])) ++end;
        builder.addParagraph(begin, end);
        if (end == count) break;
        const bool crlf = rich.text[end] == U'\r' && end + 1 < count && rich.text[end + 1] == U'\n';
        begin = end + (crlf ? 2 : 1);
    }
    return builder.finish();
}

TextSize measureText(std::string_view text, const TextSettings& settings) {
    const TextLayout layout = layoutText(text, settings);
    return {layout.width, layout.height};
}

TextSize measureTextUnwrapped(std::string_view text, TextSettings settings) {
    // `settings` is this function's own copy, so the caller's wrapping stays as it was.
    settings.wrap = false;
    return measureText(text, settings);
}

}  // namespace engine
