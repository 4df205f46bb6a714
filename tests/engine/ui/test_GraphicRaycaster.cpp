// UI raycasts: which graphics a point hits, and the front-most-first order across canvases and
// cameras.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/CanvasGroup.h"

namespace lframe::test {
namespace {

class GraphicRaycasterTest : public UiFixture {};

TEST_F(GraphicRaycasterTest, LaterSiblingsAndDeeperChildrenAreInFront) {
    auto& canvas = makeCanvas("Canvas");
    // Back is the first sibling, so its Child sits above Back but below Front: nesting does not
    // lift it over a later sibling.
    auto& back = makeImage("Back", canvas.sceneObject(), {400, 400});
    makeImage("Front", canvas.sceneObject(), {100, 100});
    makeImage("Child", back.sceneObject(), {50, 50});
    makeImage("Elsewhere", canvas.sceneObject(), {10, 10}, {300, 200});
    // The canvas is the screen: its centre (400, 300) is the images' centre.
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Front", "Child", "Back"}));
    // Front spans x 350 to 450 and Child 375 to 425, so 470 misses both, while Back reaches 600.
    EXPECT_EQ(hitsAt({400 + 70, 300}), (Names{"Back"}));
    EXPECT_EQ(hitsAt({700, 500}), (Names{"Elsewhere"}));
    EXPECT_EQ(hitsAt({10, 10}), Names{});
}

TEST_F(GraphicRaycasterTest, OrderAcrossTwoCanvasesAndTwoCameras) {
    // A world camera of depth 0 and a UI camera of depth 100, each with a canvas of its own,
    // and an overlay; the higher sorting order wins on one camera, the higher depth between.
    auto& world = makeCamera("World", 0, {0, 0, -10});
    auto& ui = makeCamera("UI", 100, {1000, 0, -10});
    auto& worldCanvas =
        makeCanvas("WorldCanvas", engine::RenderMode::ScreenSpaceCamera, &world, 900);
    auto& low = makeCanvas("Low", engine::RenderMode::ScreenSpaceCamera, &ui, 50);
    auto& high = makeCanvas("High", engine::RenderMode::ScreenSpaceCamera, &ui, 350);
    auto& overlay = makeCanvas("Overlay", engine::RenderMode::ScreenSpaceOverlay, nullptr, -5);
    makeImage("InWorld", worldCanvas.sceneObject());
    makeImage("InLow", low.sceneObject());
    makeImage("InHigh", high.sceneObject());
    makeImage("InOverlay", overlay.sceneObject());

    // The overlay leads despite its low order of -5. WorldCanvas comes last despite its 900,
    // because camera depth 100 beats 0 before orders count; on the shared camera High's 350 then
    // beats Low's 50.
    EXPECT_EQ(hitsAt({400, 300}), (Names{"InOverlay", "InHigh", "InLow", "InWorld"}));

    ui.setEnabled(false);  // its canvases receive no raycasts
    EXPECT_EQ(hitsAt({400, 300}), (Names{"InOverlay", "InWorld"}));
    ui.setEnabled(true);
    ui.depth = -1;
    EXPECT_EQ(hitsAt({400, 300}), (Names{"InOverlay", "InWorld", "InHigh", "InLow"}));
}

TEST_F(GraphicRaycasterTest, CanvasGroupsTargetsAndStateDecideWhatIsHit) {
    auto& canvas = makeCanvas("Canvas");
    auto& panel = makeRect("Panel", canvas.sceneObject(), {200, 200});
    auto& button = makeImage("Button", panel.sceneObject());
    auto& decoration = makeImage("Decoration", canvas.sceneObject());
    decoration.raycastTarget = false;
    auto& group = *panel.sceneObject().addComponent<engine::CanvasGroup>();

    group.setAlpha(0);  // invisible alone still receives pointers
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Button"}));
    group.blocksRaycasts = false;
    EXPECT_EQ(hitsAt({400, 300}), Names{});
    group.blocksRaycasts = true;
    button.setEnabled(false);
    EXPECT_EQ(hitsAt({400, 300}), Names{});
    button.setEnabled(true);
    panel.sceneObject().setActive(false);
    EXPECT_EQ(hitsAt({400, 300}), Names{});
}

TEST_F(GraphicRaycasterTest, ReversedGraphicsAreIgnoredUnlessAsked) {
    auto& canvas = makeCanvas("Canvas");
    auto& turned = makeImage("Turned", canvas.sceneObject());
    // Half a turn about y leaves the image's centre in place, so the point still falls within it
    // and facing alone decides.
    turned.transform().setLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(hitsAt({400, 300}), Names{});
    canvas.sceneObject().getComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = false;
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Turned"}));
}

TEST_F(GraphicRaycasterTest, ANestedCanvasIsHitThroughItsOwnRaycasterAndSortsWhenItOverrides) {
    auto& canvas = makeCanvas("Canvas", engine::RenderMode::ScreenSpaceOverlay, nullptr, 10);
    auto& raised = makeRect("Raised", canvas.sceneObject(), {200, 200});
    makeImage("Over", canvas.sceneObject());  // a later sibling of the raised part
    makeImage("Effect", raised.sceneObject());
    auto& nested = *raised.sceneObject().addComponent<engine::Canvas>();
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Over"}));  // no raycaster on the nested canvas yet

    raised.sceneObject().addComponent<engine::GraphicRaycaster>();
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Over", "Effect"}));  // same order: drawn before Over
    nested.overrideSorting = true;
    nested.setSortingOrder(11);
    EXPECT_EQ(hitsAt({400, 300}), (Names{"Effect", "Over"}));
}

TEST_F(GraphicRaycasterTest, AHitCarriesItsPlaceAndSortingValues) {
    auto& camera = makeCamera("UI", 100, {0, 0, 0});
    camera.orthographicSize = 3;  // 600 pixels show 6 units
    auto& canvas = makeCanvas("Canvas", engine::RenderMode::ScreenSpaceCamera, &camera, 250);
    canvas.planeDistance = 50;
    makeImage("Image", canvas.sceneObject(), {200, 200}, {100, 0});
    engine::Canvas::forceUpdateCanvases();
    std::vector<engine::RaycastResult> hits;
    engine::Raycaster::raycastAll({500, 300}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sortingOrder, 250);
    // Distance counts from the near clip plane, not from the camera, so it is shorter than
    // planeDistance by nearClipPlane.
    EXPECT_NEAR(hits[0].distance, 50.0f - camera.nearClipPlane, 1e-3);
    // At 100 pixels per unit, x 500 is 100 pixels right of the centre, so 1 unit; z is the
    // camera's 0 plus the plane distance 50.
    EXPECT_NEAR(hits[0].worldPosition.x, 1.0f, 1e-4);
    EXPECT_NEAR(hits[0].worldPosition.z, 50.0f, 1e-3);
    EXPECT_EQ(hits[0].screenPosition, glm::vec2(500, 300));
}

}  // namespace
}  // namespace lframe::test
