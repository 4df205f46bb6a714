// The vertical gradient on a real image's mesh: colours by height, alpha kept, a flat mesh,
// the effect switched off.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/ui/VertexHelper.h"
#include "ui/LUIVertexGradient.h"

namespace lframe::test {
namespace {

using LUIVertexGradientTest = WidgetFixture;

// Checks the gradient along two paths: through a frame, where the image builds its mesh and the
// effect on the same object recolours it, and by direct calls on vertex lists made by hand. The
// direct calls give exact heights and colours, so the blend can be worked out per channel.
TEST_F(LUIVertexGradientTest, BottomVerticesTakeTheBottomColourTopOnesTheTopAndAlphaStays) {
    engine::Image& image = MakeImage("Bar", {100, 100});
    image.setColor({1, 1, 1, 0.5f});
    // No colours are set, so the expected 255 and 0 are the component's defaults: white at the
    // top, black at the bottom.
    image.sceneObject().addComponent<LUIVertexGradient>();
    step();
    const engine::UIMesh& mesh = image.mesh();
    ASSERT_FALSE(mesh.vertices.empty());
    for (const engine::UIVertex& v : mesh.vertices) {
        const std::uint8_t expected = v.position.y > 0 ? 255 : 0;  // 50 above, 50 below the pivot
        EXPECT_EQ(v.color.r, expected);
        EXPECT_EQ(v.color.g, expected);
        EXPECT_EQ(v.color.b, expected);
        // The image's alpha 0.5 becomes 127.5 of 255, rounded to 128; the gradient must not
        // replace it.
        EXPECT_EQ(v.color.a, 128);
    }
}

TEST_F(LUIVertexGradientTest, ApplyGradientBlendsByHeightAndAFlatRangeTakesTheTopColour) {
    auto object = engine::SceneObject::create("Effect");
    auto& gradient = *object->addComponent<LUIVertexGradient>();
    gradient.topColor = {200, 100, 0, 255};
    gradient.bottomColor = {0, 0, 100, 255};
    // The vertices differ in height alone. Grey 9 and alpha 77 occur in neither gradient colour,
    // so a result shows which channels were replaced.
    auto at = [](float y) {
        engine::UIVertex v;
        v.position = {0, y, 0};
        v.color = {9, 9, 9, 77};
        return v;
    };
    std::vector<engine::UIVertex> list{at(0), at(50), at(100)};
    gradient.ApplyGradient(list, 0, 3);
    EXPECT_EQ(list[0].color, (engine::Color32{0, 0, 100, 77}));
    // Height 50 in the range 0 to 100 is a blend of 0.5: red 200 to 100, green 100 to 50, blue 100
    // to 50.
    EXPECT_EQ(list[1].color, (engine::Color32{100, 50, 50, 77}));
    EXPECT_EQ(list[2].color, (engine::Color32{200, 100, 0, 77}));

    // Equal heights make a range of zero, which cannot be divided by; the top colour is expected
    // instead.
    std::vector<engine::UIVertex> flat{at(20), at(20), at(20)};
    gradient.ApplyGradient(flat, 0, 3);
    for (const auto& v : flat) EXPECT_EQ(v.color, (engine::Color32{200, 100, 0, 77}));

    std::vector<engine::UIVertex> empty;
    gradient.ApplyGradient(empty, 0, 3);  // nothing to do, nothing read
    EXPECT_TRUE(empty.empty());

    // switched off, the mesh is left alone
    gradient.setEnabled(false);
    engine::VertexHelper vh;
    vh.addUIVertexTriangleStream({at(0), at(50), at(100)});
    gradient.ModifyMesh(vh);
    // At height 100 this vertex would have become (200, 100, 0) had the effect run.
    EXPECT_EQ(vh.vertex(2).color, (engine::Color32{9, 9, 9, 77}));
}

}  // namespace
}  // namespace lframe::test
