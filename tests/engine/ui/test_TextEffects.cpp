// Shadows and outlines as mesh effects: the copies they put under a graphic's mesh, their
// colour and alpha, and the layout of whole quads that a text's glyphs keep.
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace lframe::test {
namespace {

class TextEffectTest : public UiFixture {};

TEST_F(TextEffectTest, AShadowPutsAnOffsetCopyInItsColourUnderTheGraphic) {
    auto& canvas = makeCanvas("Canvas");
    auto& image = makeImage("Image", canvas.sceneObject(), {100, 40});
    image.setColor({1, 1, 1, 0.5f});
    engine::Canvas::forceUpdateCanvases();
    const engine::UIMesh plain = image.mesh();
    auto& shadow = *image.sceneObject().addComponent<engine::Shadow>();
    shadow.setEffectDistance({3, -4});
    shadow.setEffectColor({1, 0, 0, 1});
    engine::Canvas::forceUpdateCanvases();

    const engine::UIMesh& mesh = image.mesh();
    ASSERT_EQ(mesh.vertices.size(), 2 * plain.vertices.size());
    ASSERT_EQ(mesh.indices.size(), 2 * plain.indices.size());
    const std::size_t n = plain.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const engine::UIVertex& copy = mesh.vertices[i];
        EXPECT_EQ(copy.position, plain.vertices[i].position + glm::vec3(3, -4, 0));
        // The effect's red, at its alpha times the image's half.
        EXPECT_EQ(copy.color, (engine::Color32{255, 0, 0, 128}));
        EXPECT_EQ(copy.uv0, plain.vertices[i].uv0);
        EXPECT_EQ(mesh.vertices[n + i], plain.vertices[i]);  // the original, after it
    }
    for (std::size_t i = 0; i < plain.indices.size(); ++i) {
        EXPECT_EQ(mesh.indices[i], plain.indices[i]);
        EXPECT_EQ(mesh.indices[plain.indices.size() + i], plain.indices[i] + n);
    }

    shadow.setUseGraphicAlpha(false);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(image.mesh().vertices[0].color.a, 255);
    shadow.setEffectDistance({5000, 0});  // clamped
    EXPECT_EQ(shadow.effectDistance(), glm::vec2(600, 0));
    shadow.setEnabled(false);
    engine::Canvas::forceUpdateCanvases();
    EXPECT_EQ(image.mesh().vertices, plain.vertices);
}

TEST_F(TextEffectTest, AnOutlineRingsATextWithFourCopiesOfItsGlyphQuads) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Label", canvas.sceneObject(), {300, 60});
    auto& label = *rect.sceneObject().addComponent<engine::Text>();
    label.setFontSize(24);
    label.setText("Outlined");
    engine::Canvas::forceUpdateCanvases();
    const engine::UIMesh plain = label.mesh();
    ASSERT_FALSE(plain.empty());
    rect.sceneObject().addComponent<engine::Outline>()->setEffectDistance({2, 1});
    engine::Canvas::forceUpdateCanvases();

    const engine::UIMesh& mesh = label.mesh();
    const std::size_t n = plain.vertices.size();
    ASSERT_EQ(mesh.vertices.size(), 5 * n);
    const glm::vec3 offsets[] = {{2, 1, 0}, {2, -1, 0}, {-2, 1, 0}, {-2, -1, 0}, {0, 0, 0}};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Each copy is the glyph quads again, whole and in order, moved by its offset.
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(mesh.vertices[k * n + i].position, plain.vertices[i].position + offsets[k]);
    }
    EXPECT_EQ(mesh.vertices[0].color, (engine::Color32{0, 0, 0, 128}));
    EXPECT_EQ(mesh.vertices[4 * n].color, plain.vertices[0].color);
}

}  // namespace
}  // namespace lframe::test
