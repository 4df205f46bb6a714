/*
 * Turns a paragraph of styled text into positioned glyphs grouped into clusters, the units that
 * line breaking works with. shape() first cuts the characters into runs that share a face, a size
 * and a script, then passes each run to shapeRun(), which has HarfBuzz shape it and appends the
 * glyphs and clusters to the same output. Positions in runs and clusters index the whole text, not
 * the paragraph. One HarfBuzz buffer is reused for each run, so a Shaper cannot serve two threads
 * at once.
 */
#include "engine/text/detail/Shaper.h"

#include <algorithm>

#include "engine/text/FontSet.h"
#include "engine/text/detail/FontImpl.h"
#include "engine/text/detail/LineBreaking.h"

namespace engine::detail {
namespace {

// A tab advances by this many spaces of its run's face.
constexpr float kTabSpaces = 4.0f;

// Scripts that fit in beside any other: common covers spaces, digits and punctuation, inherited
// covers marks that take the script of their base.
bool isNeutralScript(hb_script_t script) noexcept {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// Characters that belong with the character before them: marks, joiners, variation selectors.
bool attachesToPrevious(const TextLibraries& hb, hb_unicode_funcs_t* unicode, char32_t c) noexcept {
    // Tested by value because the category test below does not cover the joiners, which are format
    // characters.
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
        (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    const auto category = hb.unicodeGeneralCategory(unicode, c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Synthetic styling counts as part of the face: the same font with and without synthetic bold has
// different advances, so the two cannot share a run.
bool sameFace(const FontFace& a, const FontFace& b) noexcept {
    return a.font == b.font && a.syntheticBold == b.syntheticBold &&
           a.syntheticItalic == b.syntheticItalic;
}

// A run still being collected. The script and the requested style are needed only while runs are
// cut and are not passed on in the result.
struct PendingRun {
    ShapedRun run;
    hb_script_t script = HB_SCRIPT_COMMON;
    bool bold = false;
    bool italic = false;
};

}  // namespace

// Binary search for the first run whose end lies beyond `index`, which needs the runs sorted by
// end. With runs ending at 3 and 8, index 3 belongs to the second. An index past the last run
// takes the last run's style, and text without runs gets a default one.
const RichTextRun& runAt(const RichText& text, std::size_t index) noexcept {
    static const RichTextRun kPlain;
    if (text.runs.empty()) return kPlain;
    auto it = std::upper_bound(text.runs.begin(), text.runs.end(), index,
                               [](std::size_t i, const RichTextRun& run) { return i < run.end; });
    return it == text.runs.end() ? text.runs.back() : *it;
}

// Text is shaped only with fonts, which loaded the libraries; without them the buffer is null
// and nothing is shaped.
Shaper::Shaper() : hb_(textLibraries()), buffer_(hb_ != nullptr ? hb_->bufferCreate() : nullptr) {}

// A non-null buffer implies that `hb_` is non-null too, since the constructor creates it through
// that table.
Shaper::~Shaper() {
    if (buffer_ != nullptr) hb_->bufferDestroy(buffer_);
}

// Works in two passes because a run's script may be settled only by a later character and its end
// only by the next run. `begin` and `end` bound the paragraph within `text`; an empty range leaves
// `out` empty.
void Shaper::shape(const RichText& text, std::size_t begin, std::size_t end, const FontSet& fonts,
                   const BaseStyle& base, ShapedParagraph& out) {
    // Cleared before the early return, so a reused `out` never keeps the previous paragraph.
    out.runs.clear();
    out.glyphs.clear();
    out.clusters.clear();
    if (buffer_ == nullptr) return;
    const TextLibraries& hb = *hb_;
    hb_unicode_funcs_t* unicode = hb.unicodeFuncsGetDefault();

    std::vector<PendingRun> pending;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = text.text[i];
        const RichTextRun& style = runAt(text, i);
        // A tag can add bold or italic to the base style but not take it away, while a tag's size
        // replaces the base size.
        const bool bold = base.bold || style.bold;
        const bool italic = base.italic || style.italic;
        const int size = style.size > 0 ? style.size : base.size;
        const hb_script_t script = hb.unicodeScript(unicode, c);

        PendingRun* current = pending.empty() ? nullptr : &pending.back();
        FontFace face = fonts.faceFor(c, bold, italic);
        // Marks stay with their base; spaces, digits and punctuation stay in the face of the run
        // they are in when it has them, so that a CJK sentence set in a fallback is not cut
        // into runs at every comma.
        if (current && current->run.size == size && current->bold == bold &&
            current->italic == italic &&
            (attachesToPrevious(hb, unicode, c) ||
             (isNeutralScript(script) && current->run.face.font->hasGlyph(c))))
            face = current->run.face;

        // Two different real scripts never share a run, even in one font, because HarfBuzz shapes
        // a buffer under one script. Neutral characters do not cause a break: in Latin text
        // followed by a comma and Cyrillic, the comma stays with the Latin and the break falls
        // before the first Cyrillic letter.
        const bool scriptBreak = current && !isNeutralScript(script) &&
                                 !isNeutralScript(current->script) && script != current->script;
        if (!current || !sameFace(current->run.face, face) || current->run.size != size ||
            scriptBreak) {
            PendingRun next;
            next.run.begin = static_cast<std::uint32_t>(i);
            next.run.face = face;
            next.run.size = size;
            // Taken from the primary font even when the run itself uses a fallback face.
            next.run.strut = fonts.primary(bold, italic).font->metrics(size);
            next.script = script;
            next.bold = bold;
            next.italic = italic;
            pending.push_back(next);
            current = &pending.back();
        } else if (isNeutralScript(current->script)) {
            // A run that opened with neutral characters, such as a quote or digits, takes the
            // script of the first real letter that joins it.
            current->script = script;
        }
        current->run.end = static_cast<std::uint32_t>(i + 1);
    }

    for (std::size_t r = 0; r < pending.size(); ++r) {
        // `out.runs` was emptied above, so this run lands at index `r`, the index shapeRun()
        // receives.
        out.runs.push_back(pending[r].run);
        // Clearing also resets the buffer's script, direction and language, so they have to be set
        // again for each run and after this call.
        hb.bufferClearContents(buffer_);
        const hb_script_t script = pending[r].script;
        hb.bufferSetScript(buffer_, isNeutralScript(script) ? HB_SCRIPT_COMMON : script);
        shapeRun(text, begin, end, static_cast<std::uint32_t>(r), out);
    }
}

// Expects the buffer to be empty with its script set, and run `runIndex` to be in `out.runs`
// already. It adds no runs, so the reference to that run stays valid throughout.
void Shaper::shapeRun(const RichText& text, std::size_t begin, std::size_t end,
                      std::uint32_t runIndex, ShapedParagraph& out) {
    const ShapedRun& run = out.runs[runIndex];
    const Font::Impl& font = run.face.font->impl();
    // The shaper answers in font units. At size 16 with 2000 units per em the scale is 0.008, so
    // an advance of 1000 becomes 8 pixels.
    const float scale = font.scale(run.size);
    const float boldExtra = run.face.syntheticBold ? Font::syntheticBoldWidth(run.size) : 0.0f;
    const TextLibraries& hb = *hb_;

    // The whole paragraph goes in as context, so shaping at a run's edges sees its neighbours.
    hb.bufferAddUtf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.text.data() + begin),
                      static_cast<int>(end - begin), run.begin - static_cast<unsigned>(begin),
                      static_cast<int>(run.end - run.begin));
    hb.bufferSetDirection(buffer_, HB_DIRECTION_LTR);
    hb.bufferSetLanguage(buffer_, hb.languageGetDefault());
    int flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES;
    // These flags mark the paragraph's edges, not the run's, so a run in the middle gets neither.
    if (run.begin == begin) flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == end) flags |= HB_BUFFER_FLAG_EOT;
    hb.bufferSetFlags(buffer_, static_cast<hb_buffer_flags_t>(flags));
    hb.shape(font.shaper, buffer_, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb.bufferGetGlyphInfos(buffer_, &count);
    const hb_glyph_position_t* positions = hb.bufferGetGlyphPositions(buffer_, &count);

    // Clusters of earlier runs are already in `out`; comparing against this index keeps the first
    // glyph here from merging into the previous run's last cluster.
    const std::size_t firstCluster = out.clusters.size();
    for (unsigned g = 0; g < count; ++g) {
        // HarfBuzz numbers clusters from the start of the array it was given, which is the
        // paragraph, so `begin` turns them into indices of the whole text.
        const auto cluster = static_cast<std::uint32_t>(infos[g].cluster + begin);
        ShapedGlyph glyph;
        glyph.glyphIndex = infos[g].codepoint;
        glyph.advance = static_cast<float>(positions[g].x_advance) * scale;
        // Zero-advance glyphs, such as combining marks, get no extra width, or they would push the
        // following text away from their base.
        if (glyph.advance > 0.0f) glyph.advance += boldExtra;
        glyph.xOffset = static_cast<float>(positions[g].x_offset) * scale;
        glyph.yOffset = static_cast<float>(positions[g].y_offset) * scale;
        const auto glyphIndex = static_cast<std::uint32_t>(out.glyphs.size());
        out.glyphs.push_back(glyph);

        if (out.clusters.size() > firstCluster && out.clusters.back().begin == cluster) {
            out.clusters.back().glyphEnd = glyphIndex + 1;
        } else {
            // A cluster is created reaching to the run's end and is cut back when the next one
            // starts. In a run of characters 0 to 2 whose glyphs report clusters 0, 0, 2, the
            // first cluster covers characters 0 and 1 with two glyphs and the second covers
            // character 2 with one.
            if (out.clusters.size() > firstCluster) out.clusters.back().end = cluster;
            // The first cluster also takes characters shaping dropped before it.
            const std::uint32_t start = out.clusters.size() == firstCluster ? run.begin : cluster;
            out.clusters.push_back(
                ShapedCluster{start, run.end, glyphIndex, glyphIndex + 1, runIndex, 0.0f});
        }
    }
    if (out.clusters.size() == firstCluster) {
        // Nothing visible (only ignorable characters): keep the characters as one empty cluster.
        const auto glyphEnd = static_cast<std::uint32_t>(out.glyphs.size());
        out.clusters.push_back(ShapedCluster{run.begin, run.end, glyphEnd, glyphEnd, runIndex});
    }

    // Advances are summed once the clusters are complete, as tabs and control characters replace
    // what their glyphs would add.
    for (std::size_t k = firstCluster; k < out.clusters.size(); ++k) {
        ShapedCluster& cluster = out.clusters[k];
        const char32_t first = text.text[cluster.begin];
        if (first == U'\t') {
            // Empties the glyph range so that whatever the font has for a tab is not part of the
            // cluster. The glyphs stay in `out.glyphs`, which keeps the other clusters' indices
            // valid.
            cluster.glyphEnd = cluster.glyphBegin;
            const std::uint32_t space = run.face.font->glyphIndex(U' ');
            // The width is fixed and does not align to tab stops: with a 5 pixel space a tab is 20
            // pixels wherever it stands.
            cluster.advance = kTabSpaces * run.face.font->advance(space, run.size);
        } else if (isInvisibleControl(first)) {
            // The character keeps its cluster, so the text stays fully covered, but it has no
            // glyph and no width.
            cluster.glyphEnd = cluster.glyphBegin;
            cluster.advance = 0.0f;
        } else {
            float advance = 0.0f;
            for (std::uint32_t g = cluster.glyphBegin; g < cluster.glyphEnd; ++g)
                advance += out.glyphs[g].advance;
            cluster.advance = advance;
        }
    }
}

}  // namespace engine::detail
