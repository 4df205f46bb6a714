// Shaping one paragraph: characters split into runs of one face, size and script, each run
// shaped by HarfBuzz, the glyphs grouped into clusters (the units lines break between).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/FontFamily.h"
#include "engine/text/RichText.h"

typedef struct hb_buffer_t hb_buffer_t;

namespace engine {
class FontSet;
}

namespace engine::detail {

struct TextLibraries;

/// Characters [begin, end) of the text set in one face at one size.
struct ShapedRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    FontFace face;
    int size = 0;
    /// The primary family's metrics at this run's size and style: what line boxes are made of.
    FontMetrics strut;
};

struct ShapedGlyph {
    std::uint32_t glyphIndex = 0;
    float advance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;  // up, as fonts measure it
};

/// Characters [begin, end) drawn by glyphs [glyphBegin, glyphEnd) of one run: the smallest unit
/// a line can break between (a ligature or a letter with its marks stays whole).
struct ShapedCluster {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t glyphBegin = 0;
    std::uint32_t glyphEnd = 0;
    std::uint32_t run = 0;
    float advance = 0.0f;
};

struct ShapedParagraph {
    std::vector<ShapedRun> runs;
    std::vector<ShapedGlyph> glyphs;
    std::vector<ShapedCluster> clusters;
};

/// The style a paragraph's characters start from, before their markup.
struct BaseStyle {
    int size = 14;
    bool bold = false;
    bool italic = false;
};

/// Reuses one HarfBuzz buffer for every paragraph it shapes.
class Shaper {
public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    /// Shapes characters [begin, end) of `text` (no line breaks among them) into `out`.
    void shape(const RichText& text, std::size_t begin, std::size_t end, const FontSet& fonts,
               const BaseStyle& base, ShapedParagraph& out);

private:
    void shapeRun(const RichText& text, std::size_t begin, std::size_t end, std::uint32_t runIndex,
                  ShapedParagraph& out);

    const TextLibraries* hb_;
    hb_buffer_t* buffer_;
};

/// The run of `text.runs` holding character `index` (the last run for an index past the end).
[[nodiscard]] const RichTextRun& runAt(const RichText& text, std::size_t index) noexcept;

}  // namespace engine::detail
