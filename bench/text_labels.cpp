// Text for a screen of 200 labels (Latin, Chinese wrapped to a width, rich text): laying them
// out, rasterising their glyphs into an empty atlas (cold: a scene's first frame) and into one
// that already holds them (warm: every later rebuild), and drawing them in software.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/DrawText.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphQuads.h"
#include "engine/text/RgbaImage.h"
#include "engine/text/TextLayout.h"

namespace {

// Common characters; each Chinese label takes a different stretch, so a cold atlas meets a few
// hundred distinct ideographs, as a screen of real text does.
constexpr std::string_view kHanzi =
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子"
    "说"
    "产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当"
    "使"
    "点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你"
    "明"
    "看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果"
    "料";

struct Label {
    std::string text;
    engine::TextSettings settings;
};

std::vector<Label> makeLabels() {
    std::vector<Label> labels;
    for (int i = 0; i < 200; ++i) {
        Label label;
        label.settings.width = 160.0f;
        label.settings.height = 48.0f;
        label.settings.alignment = engine::TextAlignment::MiddleCenter;
        switch (i % 3) {
            case 0:
                label.text = "Player " + std::to_string(i) + ": score " + std::to_string(i * 137);
                label.settings.fontSize = 18;
                break;
            case 1:
                // 3 bytes a character in UTF-8; 16 characters from a place of the label's own.
                label.text =
                    "第" + std::to_string(i) + "关：" +
                    std::string(kHanzi.substr(
                        static_cast<std::size_t>(i * 16 * 3) % (kHanzi.size() - 16 * 3), 16 * 3));
                label.settings.fontSize = 20;
                break;
            default:
                label.text = "<b>Gold</b> <color=#FFD700>" + std::to_string(i * 7) +
                             "</color> coins <i>today</i>";
                label.settings.fontSize = 16;
                break;
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

const std::vector<Label>& labels() {
    static const std::vector<Label> all = makeLabels();
    return all;
}

std::size_t layoutAndRasterise(engine::GlyphAtlas& atlas) {
    std::size_t quads = 0;
    for (const Label& label : labels()) {
        const engine::TextLayout layout = engine::layoutText(label.text, label.settings);
        quads += engine::buildGlyphQuads(layout, atlas).size();
    }
    return quads;
}

void BM_Layout200Labels(benchmark::State& state) {
    (void)engine::FontSet::defaults();
    std::size_t glyphs = 0;
    for (auto _ : state) {
        glyphs = 0;
        for (const Label& label : labels())
            glyphs += engine::layoutText(label.text, label.settings).glyphs.size();
        benchmark::DoNotOptimize(glyphs);
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_Layout200Labels)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndRasterise200LabelsColdAtlas(benchmark::State& state) {
    (void)engine::FontSet::defaults();
    std::size_t cached = 0;
    for (auto _ : state) {
        engine::GlyphAtlas atlas;
        benchmark::DoNotOptimize(layoutAndRasterise(atlas));
        cached = atlas.glyphCount();
    }
    state.counters["distinct glyphs"] = static_cast<double>(cached);
}
BENCHMARK(BM_LayoutAndRasterise200LabelsColdAtlas)->Unit(benchmark::kMillisecond);

void BM_LayoutAndRasterise200LabelsWarmAtlas(benchmark::State& state) {
    (void)engine::FontSet::defaults();
    engine::GlyphAtlas atlas;
    layoutAndRasterise(atlas);
    for (auto _ : state) benchmark::DoNotOptimize(layoutAndRasterise(atlas));
    state.counters["atlas pages"] = static_cast<double>(atlas.pages().size());
    state.counters["page side"] = static_cast<double>(atlas.pages().front().width);
}
BENCHMARK(BM_LayoutAndRasterise200LabelsWarmAtlas)->Unit(benchmark::kMicrosecond);

// The software path: laid-out labels blended into a 1280x720 image in a 160 x 48 grid.
void BM_Draw200LaidOutLabels(benchmark::State& state) {
    (void)engine::FontSet::defaults();
    std::vector<engine::TextLayout> layouts;
    for (const Label& label : labels())
        layouts.push_back(engine::layoutText(label.text, label.settings));
    engine::GlyphAtlas atlas;
    engine::RgbaImage image(1280, 720, engine::Color::white);
    for (auto _ : state) {
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            const auto x = static_cast<float>(i % 8) * 160.0f;
            const auto y = static_cast<float>(i / 8 % 15) * 48.0f;
            engine::drawText(image, layouts[i], atlas, x, y);
        }
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_Draw200LaidOutLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
