// Graphics' meshes: the image quad and its fill, texts' glyph quads, mesh effects through the
// vertex helper, and the rebuild in the frame's canvas update.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/frame/FramePhase.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace lframe::test {
namespace {

// Checks the vertices and indices that graphics produce, either by calling rebuild() on one
// graphic or by stepping frames so that the canvas update does it. Setters leave the mesh out of
// date until then, so vertices are compared after a rebuild. Gradient works inside that rebuild:
// it takes the triangles out of the VertexHelper, recolours them and puts them back. Positions are
// relative to the rect's centre, so a 100 x 40 image spans x -50 to 50 and y -20 to 20.
class GraphicTest : public UiFixture {};

/// A vertical two-colour gradient over the graphic's height, alpha kept.
class Gradient final : public engine::MeshEffect {
public:
    // The alpha of both end colours goes unused, since modifyMesh keeps each vertex's own.
    engine::Color32 top{255, 255, 255, 255};
    engine::Color32 bottom{0, 0, 0, 255};
    // Counted before the enabled check, so a call made while the effect is disabled counts too.
    int calls = 0;

    // Finds the lowest and highest y of the triangle corners, then blends by each corner's share
    // of that height: from -50 to 50, y -50 has share 0 and gets bottom, y 50 has share 1 and gets
    // top.
    void modifyMesh(engine::VertexHelper& vh) override {
        ++calls;
        if (!isActiveAndEnabled()) return;
        std::vector<engine::UIVertex> list;
        vh.uiVertexStream(list);
        // An empty stream must not be indexed; with 0 here both loops simply have nothing to do.
        float lo = list.empty() ? 0 : list[0].position.y;
        float hi = lo;
        for (const auto& v : list) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        for (auto& v : list) {
            // A mesh without height divides 0 by 0. Color32::lerp treats the NaN as share 0, so
            // such a mesh takes the bottom colour.
            const auto c = engine::Color32::lerp(bottom, top, (v.position.y - lo) / (hi - lo));
            v.color = {c.r, c.g, c.b, v.color.a};
        }
        // Emptied first so that the recoloured triangles replace the old mesh instead of joining
        // it.
        vh.clear();
        vh.addUIVertexTriangleStream(list);
    }
};

TEST_F(GraphicTest, AnImageFillsItsRectWithOneQuadInItsColour) {
    auto& canvas = makeCanvas("Canvas");
    auto& image = makeImage("Image", canvas.sceneObject(), {100, 40});
    image.setColor({1, 0, 0, 0.5f});
    image.rebuild();
    const engine::UIMesh& mesh = image.mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Two triangles share the diagonal from corner 0, lower left, to corner 2, upper right.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-50, -20, 0));
    EXPECT_EQ(mesh.vertices[2].position, glm::vec3(50, 20, 0));
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(mesh.vertices[0].color, (engine::Color32{255, 0, 0, 128}));
}

TEST_F(GraphicTest, AFilledImageDrawsItsFillAmountFromItsOrigin) {
    auto& canvas = makeCanvas("Canvas");
    auto& image = makeImage("Bar", canvas.sceneObject(), {200, 20});
    image.setType(engine::ImageType::Filled);
    image.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(0.25f);
    image.rebuild();
    // A quarter of 200 is 50 units, so the right edge moves to -100 + 50. The texture coordinate
    // stops at the same quarter, which crops the picture rather than squeezing it.
    EXPECT_EQ(image.mesh().vertices[2].position, glm::vec3(-50, 10, 0));
    EXPECT_FLOAT_EQ(image.mesh().vertices[2].uv0.x, 0.25f);
    // Origin 1 of a vertical fill is the top: a quarter of 20 is 5, so the lower edge lies at 10 -
    // 5.
    image.setFillOrigin(1);
    image.setFillMethod(engine::FillMethod::Vertical);
    image.rebuild();
    EXPECT_EQ(image.mesh().vertices[0].position, glm::vec3(-100, 5, 0));
    image.setFillAmount(0);
    image.rebuild();
    EXPECT_TRUE(image.mesh().empty());
}

TEST_F(GraphicTest, AMeshEffectRewritesTheVerticesAtEachRebuild) {
    auto& canvas = makeCanvas("Canvas");
    auto& image = makeImage("Image", canvas.sceneObject(), {100, 100});
    image.setColor({1, 1, 1, 0.5f});
    auto& gradient = *image.sceneObject().addComponent<Gradient>();
    step();
    const auto& mesh = image.mesh();
    ASSERT_EQ(mesh.vertices.size(), 6u);  // the triangle list, added back
    for (const auto& v : mesh.vertices) {
        // The corners lie at y -50 and 50, the two ends of the gradient, so no blended value
        // occurs.
        const std::uint8_t expected = v.position.y > 0 ? 255 : 0;
        EXPECT_EQ(v.color.r, expected);
        EXPECT_EQ(v.color.a, 128);  // its own alpha kept
    }
    gradient.setEnabled(false);  // switching the effect rebuilds; a disabled one leaves it alone
    step();
    EXPECT_EQ(image.mesh().vertices[0].color, (engine::Color32{255, 255, 255, 128}));
    // One call for each of the two rebuilds, the second made while the effect was disabled.
    EXPECT_EQ(gradient.calls, 2);
}

TEST_F(GraphicTest, MeshesAreRebuiltInTheRenderPhaseOfTheFrame) {
    auto& canvas = makeCanvas("Canvas");
    auto& image = makeImage("Image", canvas.sceneObject(), {100, 100});
    step();
    ASSERT_FALSE(image.isVerticesDirty());
    std::vector<std::pair<engine::FramePhase, bool>> seen;
    class Watcher final : public engine::Behaviour {
    public:
        // Both pointers are filled in after addComponent and have to be set before the next step,
        // as the updates use them unchecked.
        engine::Image* image = nullptr;
        std::vector<std::pair<engine::FramePhase, bool>>* seen = nullptr;
        void onUpdate() override { image->setColor(engine::Color::green); }
        void onLateUpdate() override {
            // Late update comes after the colour change in onUpdate and before the canvas update,
            // so the flag is read while the mesh is still waiting.
            seen->emplace_back(engine::Engine::instance().currentPhase(), image->isVerticesDirty());
        }
    };
    auto& watcher = *canvas.sceneObject().addComponent<Watcher>();
    watcher.image = &image;
    watcher.seen = &seen;
    step(1.0 / 60, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].second);            // still dirty after the frame's updates ...
    EXPECT_FALSE(image.isVerticesDirty());  // ... rebuilt by the end of the frame
    EXPECT_EQ(image.mesh().vertices[0].color, (engine::Color32{0, 255, 0, 255}));

    // A disabled graphic waits, dirty, until it is enabled again.
    watcher.setEnabled(false);
    // The watcher is disabled before this, or its onUpdate would turn the image green again.
    image.setEnabled(false);
    image.setColor(engine::Color::blue);
    step();
    EXPECT_TRUE(image.isVerticesDirty());
    image.setEnabled(true);
    step();
    EXPECT_EQ(image.mesh().vertices[0].color, (engine::Color32{0, 0, 255, 255}));
}

TEST_F(GraphicTest, ATextMakesOneQuadPerGlyphInsideItsRect) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Label", canvas.sceneObject(), {300, 40});
    auto& label = *rect.sceneObject().addComponent<engine::Text>();
    label.setFontSize(20);
    label.setText("ab <color=#FF0000>c</color>");
    label.setColor(engine::Color::black);
    label.rebuild();
    const auto& mesh = label.mesh();
    // The colour tags make no glyphs, so four characters of four corners each remain.
    ASSERT_EQ(mesh.vertices.size(), 4u * 4u);            // a, b, the space and c
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -150);  // upper-left aligned
    EXPECT_LE(mesh.vertices[1].position.y, 20.0f);
    EXPECT_EQ(mesh.vertices[0].color, (engine::Color32{0, 0, 0, 255}));
    // Glyph c is the fourth, so its corners start at 3 * 4 = 12. Its tag wins over the label's
    // black, even though the label's colour was set later.
    EXPECT_EQ(mesh.vertices[12].color, (engine::Color32{255, 0, 0, 255}));

    // A line at font size 20 does not fit into 5 units, so the only line goes and the mesh is
    // empty. Overflow mode brings it back with the rect unchanged.
    rect.setSizeDelta({300, 5});  // lines below the rect are cut
    label.rebuild();
    EXPECT_TRUE(label.mesh().empty());
    label.setVerticalOverflow(engine::VerticalWrapMode::Overflow);
    label.rebuild();
    EXPECT_FALSE(label.mesh().empty());
}

TEST_F(GraphicTest, VertexHelperRefusesTrianglesBeyondItsVertices) {
    engine::VertexHelper vh;
    vh.addVert({0, 0, 0}, {}, {});
    // Index 0 is the one vertex there is. The triangle also names 1, so it is refused whole and
    // adds no indices.
    vh.addTriangle(0, 0, 1);
    EXPECT_EQ(vh.currentIndexCount(), 0u);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "beyond"));
}

TEST(Color32, LerpClampsItsShareAndRounds) {
    const engine::Color32 a{0, 0, 0, 255};
    const engine::Color32 b{255, 100, 10, 255};
    EXPECT_EQ(engine::Color32::lerp(a, b, 0.5f), (engine::Color32{128, 50, 5, 255}));
    EXPECT_EQ(engine::Color32::lerp(a, b, -3), a);
    EXPECT_EQ(engine::Color32::lerp(a, b, 9), b);
    // NaN compares false with everything, so it can slip through a plain range check; here it
    // counts as share 0.
    EXPECT_EQ(engine::Color32::lerp(a, b, std::nanf("")), a);
    // Channels are clamped before scaling: 1.2 becomes 255 and -1 becomes 0.
    EXPECT_EQ(engine::Color32::fromColor({1.2f, 0.5f, -1, 1}), (engine::Color32{255, 128, 0, 255}));
}

}  // namespace
}  // namespace lframe::test
